// LOGFONT and CFont: a font is created from its logical description and selected into a CDC.
#pragma once

#include <string>

constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;
constexpr unsigned char RUSSIAN_CHARSET = 204;
constexpr unsigned char OUT_DEFAULT_PRECIS = 0;
constexpr unsigned char CLIP_DEFAULT_PRECIS = 0;
constexpr unsigned char PROOF_QUALITY = 2;
constexpr unsigned char VARIABLE_PITCH = 0x02;
constexpr unsigned char FF_ROMAN = 0x10;

struct LOGFONT {
    int lfHeight = 0;
    int lfWidth = 0;
    int lfEscapement = 0;
    int lfOrientation = 0;
    int lfWeight = 0;
    unsigned char lfItalic = 0;
    unsigned char lfUnderline = 0;
    unsigned char lfStrikeOut = 0;
    unsigned char lfCharSet = 0;
    unsigned char lfOutPrecision = 0;
    unsigned char lfClipPrecision = 0;
    unsigned char lfQuality = 0;
    unsigned char lfPitchAndFamily = 0;
    std::string lfFaceName;
};

// The program's fonts: a face, a height and a weight, the rest as the view font has it (Cyrillic
// character set, default precisions, proof quality, a variable-pitch roman family).
inline LOGFONT CyrillicFont(const std::string& face, int nHeight, int nWeight) {
    LOGFONT lf;
    lf.lfHeight = nHeight;
    lf.lfWidth = 0;
    lf.lfEscapement = 0;
    lf.lfOrientation = 0;
    lf.lfWeight = nWeight;
    lf.lfItalic = 0;
    lf.lfUnderline = 0;
    lf.lfStrikeOut = 0;
    lf.lfCharSet = RUSSIAN_CHARSET;
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = PROOF_QUALITY;
    // The family bits say roman although the faces are sans-serif ones: faces are found by name,
    // so the bits change nothing here, and they stay what the program has always asked for.
    lf.lfPitchAndFamily = FF_ROMAN | VARIABLE_PITCH;
    lf.lfFaceName = face;
    return lf;
}

// A created font. The backend realises it when a device context selects it.
class CFont {
  public:
    bool CreateFontIndirect(const LOGFONT& lf) {
        m_lf = lf;
        m_bCreated = true;
        return true;
    }
    void DeleteObject() { m_bCreated = false; }
    bool IsCreated() const { return m_bCreated; }
    const LOGFONT& GetLogFont() const { return m_lf; }

  private:
    LOGFONT m_lf;
    bool m_bCreated = false;
};
