// QtDialogWindow: a modeless dialog built from its template with Qt widgets.
#pragma once

#include <QDialog>
#include <QImage>
#include <QPainter>
#include <QPointer>

#include <functional>
#include <map>

#include "platform/dialog_window.h"
#include "platform/qt/qt_fonts.h"

class QtDialogWindow : public QDialog, public IDialogWindow {
  public:
    QtDialogWindow(const DialogTemplate& dialog, IDialogEvents& events, QtFontCache& fonts,
                   QWidget* parent);

    void SetItemText(int nId, const CString& text) override;
    CString GetItemText(int nId) const override;
    void SetCheck(int nId, int nCheck) override;
    int GetCheck(int nId) const override;
    void EnableItem(int nId, bool bEnable) override;
    void SetItemFont(int nId, const LOGFONT& font) override;
    void SelectAllText(int nId) override;
    void ReplaceSelection(int nId, const CString& text) override;
    void SetFocusTo(int nId) override;
    void SetFocus() override;
    RECT GetWindowRect() const override;
    void SetWindowPos(int x, int y, int cx, int cy) override;
    void ShowWindow(bool bShow) override;
    std::unique_ptr<CDC> GetPaintDC() override;
    void DestroyWindow() override;

    QWidget* Item(int nId) const;
    // Run after each input the dialog object handled, as the program's idle follows input.
    void SetAfterInput(std::function<void()> afterInput) { m_afterInput = std::move(afterInput); }

  protected:
    // Keys typed into an edit go to the dialog object first.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    // The widget the dialog's own painting shows on.
    class PaintSurface : public QWidget {
      public:
        using QWidget::QWidget;

      protected:
        void paintEvent(QPaintEvent* event) override;
    };

    void PaintCanvas(QPainter& painter);
    void AfterInput();

    IDialogEvents& m_events;
    QtFontCache& m_fonts;
    std::function<void()> m_afterInput;
    std::map<int, QWidget*> m_items;    // owned by the dialog as its children
    QImage m_canvas;                    // what the dialog's own painting draws
    PaintSurface* m_surface = nullptr;  // a child of the dialog
    bool m_bDestroyed = false;
    bool m_bPainting = false;
};
