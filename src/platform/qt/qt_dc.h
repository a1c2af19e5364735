// QtDC: a device context that draws into an image with QPainter, each glyph at its advance.
#pragma once

#include <QImage>
#include <QPainter>

#include <functional>
#include <optional>

#include "platform/dc.h"
#include "platform/qt/qt_fonts.h"

class QtDC : public CDC {
  public:
    // Draws into image; changed() is told each rectangle drawn, to show it.
    QtDC(QtFontCache& fonts, QImage& image, std::function<void(const QRect&)> changed);

    const CFont* SelectObject(const CFont* pFont) override;
    int GetTextExtent(const char* s, int n) const override;
    const AdvanceTable& Advances() const override;
    void TextOut(int x, int y, const char* s, int n) override;
    void FillSolidRect(const RECT& rect, COLORREF color) override;
    COLORREF SetTextColor(COLORREF color) override;
    COLORREF SetBkColor(COLORREF color) override;
    int SetBkMode(int nMode) override;
    void WavyLine(int x1, int x2, int y, COLORREF color) override;
    void SetClip(const RECT* pRect) override;

  private:
    const QtFontFace& Face() const;
    QRect Clipped(const QRect& rect) const;

    QtFontCache& m_fonts;
    QImage& m_image;
    std::function<void(const QRect&)> m_changed;
    const CFont* m_pFont = nullptr;
    COLORREF m_textColor = 0x000000;
    COLORREF m_backColor = 0xFFFFFF;
    int m_nBkMode = OPAQUE;
    std::optional<QRect> m_clip;
};

QColor ColorOf(COLORREF color);
