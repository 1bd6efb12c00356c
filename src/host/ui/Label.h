#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/ui/Graphic.h"
#include "host/ui/RichText.h"
#include "host/ui/Sprite.h"

struct _PangoLayout;

namespace host {

namespace text {
struct LayoutParams;
}

enum class FontStyles { Normal = 0, Bold = 1, Italic = 2, Underline = 4, Strikethrough = 8 };
constexpr FontStyles operator|(FontStyles a, FontStyles b) { return FontStyles(int(a) | int(b)); }
constexpr FontStyles operator&(FontStyles a, FontStyles b) { return FontStyles(int(a) & int(b)); }
constexpr bool HasStyle(FontStyles set, FontStyles flag) { return (int(set) & int(flag)) != 0; }

// Where the text block sits in the rectangle: vertical part first, then horizontal.
enum class TextAlignment {
    TopLeft,
    Top,
    TopRight,
    TopJustified,
    Left,
    Center,
    Right,
    Justified,
    BottomLeft,
    Bottom,
    BottomRight,
    BottomJustified,
};

enum class TextOverflowModes {
    Overflow,  // lines run past the rectangle
    Ellipsis,  // the last line that fits ends in "…"
    Masking,   // drawn clipped to the rectangle
    Truncate,  // only the lines that fit completely
};

// Positions are in the label's local space (relative to its pivot, y up).
struct CharacterInfo {
    char32_t character = 0;
    int index = 0;  // in characters of the shown text
    int lineNumber = 0;
    Vec2 bottomLeft, topRight;
    bool isVisible = false;
};

struct LineInfo {
    int firstCharacterIndex = 0, characterCount = 0;
    float ascender = 0, descender = 0;  // top and bottom of the line
    float width = 0;
};

struct LinkInfo {
    std::string linkId;
    int linkTextfirstCharacterIndex = 0, linkTextLength = 0;
    const std::string& GetLinkID() const { return linkId; }
};

struct TextInfo {
    int characterCount = 0, lineCount = 0, linkCount = 0;
    std::vector<CharacterInfo> characterInfo;
    std::vector<LineInfo> lineInfo;
    std::vector<LinkInfo> linkInfo;
};

// Plain or rich text laid out by Pango in the Inter face. The layout is cached and made again
// only when the text, the style or the width changes.
class Label : public Graphic {
public:
    Label();
    ~Label() override;

    const std::string& text() const { return m_text; }
    void SetText(std::string text);
    float fontSize() const { return m_fontSize; }
    void SetFontSize(float size);
    // The player's text size, a factor over fontSize for the labels that follow it (reading
    // text; titles and fixed captions keep theirs). Setting it lays every label out again.
    static float userTextScale();
    static void SetUserTextScale(float scale);
    bool followsUserTextScale() const { return m_followsUserScale; }
    void SetFollowsUserTextScale(bool on);
    // A mapping every label's colour goes through when drawn (high contrast); none by default.
    static void SetColourFilter(std::function<Color(Color)> filter);
    // Measures and draws again, as after a change of style.
    void Restyle();
    FontStyles fontStyle() const { return m_fontStyle; }
    void SetFontStyle(FontStyles style);
    TextAlignment alignment() const { return m_alignment; }
    void SetAlignment(TextAlignment alignment);
    bool enableWordWrapping() const { return m_wrap; }
    void SetEnableWordWrapping(bool wrap);
    TextOverflowModes overflowMode() const { return m_overflow; }
    void SetOverflowMode(TextOverflowModes mode);
    bool richText() const { return m_richText; }
    void SetRichText(bool rich);
    // Automatic sizing: the largest size between min and max at which the text fits the box.
    bool enableAutoSizing() const { return m_autoSize; }
    void SetEnableAutoSizing(bool on);
    float fontSizeMin() const { return m_fontSizeMin; }
    void SetFontSizeMin(float size);
    float fontSizeMax() const { return m_fontSizeMax; }
    void SetFontSizeMax(float size);
    // The size in use: fontSize, or the automatic one.
    float effectiveFontSize() const;
    // Extra space between lines, in canvas units.
    float lineSpacing() const { return m_lineSpacing; }
    void SetLineSpacing(float units);
    const std::string& font() const { return m_family; }
    void SetFont(std::string family);
    // The pictures <sprite=N> draws.
    const std::vector<SpritePtr>& spriteAsset() const { return m_sprites; }
    void SetSpriteAsset(std::vector<SpritePtr> sprites);

    // The width of the text on one line (only its own line breaks), and its height when laid
    // out at the rectangle's current width. An empty text needs no space.
    float preferredWidth() const;
    float preferredHeight() const;
    Vec2 GetPreferredValues() const;
    Vec2 GetPreferredValues(const std::string& text) const;
    // The size `text` would need in this label's style, wrapped at `width` when wrapping is on.
    Vec2 GetPreferredValues(const std::string& text, float width, float height) const;

    const TextInfo& textInfo() const;
    // The index of the link under a canvas point (as the pointer reports it), or -1.
    int FindIntersectingLink(Vec2 canvasPoint) const;
    // Where link `index` begins, in the label's own rectangle's coordinates (its first line).
    Rect LinkRect(int index) const;
    // Lays out again now, even if nothing changed.
    void ForceMeshUpdate();

    void Paint(const PaintContext& ctx) override;
    Rect PaintBounds(const Rect& rect) const override;

private:
    struct Cache;
    void StyleChanged();
    const RichText& Parsed(float size) const;
    ::_PangoLayout* WrappedLayout() const;
    ::_PangoLayout* DrawnLayout() const;
    ::_PangoLayout* FreeLayout() const;
    text::LayoutParams Params(float size, const RichText& rich) const;
    // Where the layout's origin sits in paint space (top-left origin, y down).
    Vec2 BlockOffset(::_PangoLayout* layout) const;
    float AutoSize(float width, float height) const;

    std::string m_text;
    float m_fontSize = 36;
    bool m_followsUserScale = false;
    FontStyles m_fontStyle = FontStyles::Normal;
    TextAlignment m_alignment = TextAlignment::TopLeft;
    bool m_wrap = true;
    TextOverflowModes m_overflow = TextOverflowModes::Overflow;
    bool m_richText = true;
    bool m_autoSize = false;
    float m_fontSizeMin = 18, m_fontSizeMax = 72;
    float m_lineSpacing = 0;
    std::string m_family = "Inter";
    std::vector<SpritePtr> m_sprites;
    std::unique_ptr<Cache> m_cache;
};

}  // namespace host
