/*
 * Turns a label's text and style into Pango layouts, measures them, answers questions about
 * characters and links, and paints them with Cairo. Setters only bump a version number; the next
 * measurement or paint finds its cache outdated and rebuilds it. That path runs from the effective
 * font size through the parsed text and the layout parameters to one of three cached layouts:
 * unwrapped, wrapped or ellipsized. BlockOffset then places the layout in the rectangle, and
 * painting, hit testing and character positions share that offset so that they agree. Text scale
 * and colour filter are shared by all labels, and changing either restyles the labels in the
 * world.
 */
#include "host/ui/Label.h"

#include <cmath>

#include "host/Language.h"
#include "host/Object.h"
#include "host/Utf8.h"
#include "host/World.h"
#include "host/render/PaintContext.h"
#include "host/ui/RectTransform.h"
#include "host/ui/TextEngine.h"

namespace host {

namespace {

// A Pango layout together with the inputs it was configured for. A width or height of -1 is a real
// key meaning "no limit", so the initial values are -2. The slot owns its reference and drops it
// on destruction.
struct LayoutSlot {
    PangoLayout* layout = nullptr;
    uint64_t version = 0;
    float size = -1, width = -2, height = -2;
    bool Matches(uint64_t v, float s, float w, float h) const {
        return layout && version == v && size == s && width == w && height == h;
    }
    void Store(uint64_t v, float s, float w, float h) { version = v, size = s, width = w, height = h; }
    // Hands back the existing layout for reuse, still holding its old contents. The caller must
    // Configure it and then Store the new key, or Matches would go on answering for the old one.
    PangoLayout* Fresh() {
        if (!layout) layout = pango_layout_new(text::Context());
        return layout;
    }
    ~LayoutSlot() {
        if (layout) g_object_unref(layout);
    }
};

// A right-to-left language reads from the right: what is set to start at the left starts at the
// right instead, and the other way round.
int HorizontalPart(TextAlignment a) {
    // TextAlignment has four values to a row, so the remainder is the column: BottomRight is 10,
    // and 10 % 4 = 2. Only 0 and 2 swap for a right-to-left language; centred (1) and justified
    // (3) stay.
    const int h = int(a) % 4;
    if (!IsRightToLeft()) return h;
    return h == 0 ? 2 : h == 2 ? 0 : h;
}

// Justified text takes the default branch; its stretching is switched on separately through
// `justify` in Params.
PangoAlignment HorizontalOf(TextAlignment a) {
    switch (HorizontalPart(a)) {
        case 1:
            return PANGO_ALIGN_CENTER;
        case 2:
            return PANGO_ALIGN_RIGHT;
        default:
            return PANGO_ALIGN_LEFT;
    }
}

// The share of the spare width that goes to the left of the block. BlockOffset needs it only for
// layouts without a width of their own.
float HorizontalFactor(TextAlignment a) {
    int h = HorizontalPart(a);
    return h == 1 ? 0.5f : h == 2 ? 1.f : 0.f;
}

// The integer division picks the row before the conversion to float: BottomRight gives 10 / 4 = 2,
// hence 1.0, all spare height above the text.
float VerticalFactor(TextAlignment a) { return float(int(a) / 4) * 0.5f; }

bool IsJustified(TextAlignment a) { return int(a) % 4 == 3; }

// Settings common to all labels. An empty filter leaves colours as they are.
struct UserText {
    float scale = 1;
    std::function<Color(Color)> filter;
};

UserText& User() {
    static UserText u;
    return u;
}

}  // namespace

// Everything derived from the text and style. `version` starts at 1 and the stamps at 0, so the
// first lookup of each kind misses. `infoLayout` is borrowed from one of the slots and serves only
// for comparison, so it must not be unreferenced.
struct Label::Cache {
    uint64_t version = 1;
    uint64_t parsedVersion = 0;
    float parsedSize = -1;
    RichText parsed;
    uint64_t autoVersion = 0;
    float autoWidth = -1, autoHeight = -1, autoResult = 0;
    LayoutSlot wrapped, drawn, free;
    PangoLayout* infoLayout = nullptr;
    uint64_t infoVersion = 0;
    float infoWidth = -1;
    TextInfo info;
};

Label::Label() : m_cache(std::make_unique<Cache>()) {}
// Defined here because unique_ptr needs the complete Cache type to delete it, and the header only
// declares it.
Label::~Label() = default;

// One increment outdates the parsed text, the automatic size, the layouts and the text info
// together. Nothing is rebuilt here, so several setters in a row cost one layout.
void Label::StyleChanged() {
    ++m_cache->version;
    SetVerticesDirty();
}

// Assigns only when the value differs and reports whether it did. Setting the same text every
// frame therefore keeps the caches.
template <class T>
static bool Change(T& field, T value) {
    if (field == value) return false;
    field = std::move(value);
    return true;
}

void Label::SetText(std::string text) {
    if (Change(m_text, std::move(text))) StyleChanged();
}
void Label::SetFontSize(float size) {
    if (Change(m_fontSize, size)) StyleChanged();
}
void Label::SetFontStyle(FontStyles style) {
    if (Change(m_fontStyle, style)) StyleChanged();
}
void Label::SetAlignment(TextAlignment a) {
    if (Change(m_alignment, a)) StyleChanged();
}
void Label::SetEnableWordWrapping(bool wrap) {
    if (Change(m_wrap, wrap)) StyleChanged();
}
void Label::SetOverflowMode(TextOverflowModes mode) {
    if (Change(m_overflow, mode)) StyleChanged();
}
void Label::SetRichText(bool rich) {
    if (Change(m_richText, rich)) StyleChanged();
}
void Label::SetEnableAutoSizing(bool on) {
    if (Change(m_autoSize, on)) StyleChanged();
}
void Label::SetFontSizeMin(float size) {
    if (Change(m_fontSizeMin, size)) StyleChanged();
}
void Label::SetFontSizeMax(float size) {
    if (Change(m_fontSizeMax, size)) StyleChanged();
}
void Label::SetLineSpacing(float units) {
    if (Change(m_lineSpacing, units)) StyleChanged();
}
void Label::SetFont(std::string family) {
    if (Change(m_family, std::move(family))) StyleChanged();
}
void Label::SetSpriteAsset(std::vector<SpritePtr> sprites) {
    if (Change(m_sprites, std::move(sprites))) StyleChanged();
}

// Outdates the caches without comparing anything; the layout itself is rebuilt by the next call
// that needs it.
void Label::ForceMeshUpdate() {
    ++m_cache->version;
    Invalidate();
}

// The size is part of the key because rich text is parsed for a given font size. The reference
// points into the cache, and a later call with another size or version overwrites what it refers
// to.
const RichText& Label::Parsed(float size) const {
    Cache& c = *m_cache;
    if (c.parsedVersion != c.version || c.parsedSize != size) {
        c.parsed = m_richText ? ParseRichText(m_text, size) : PlainRichText(m_text);
        c.parsedVersion = c.version;
        c.parsedSize = size;
    }
    return c.parsed;
}

// `rich` and the sprite list are passed by pointer, so both must outlive the Configure call that
// reads them. Callers add the wrapping and ellipsis widths themselves.
text::LayoutParams Label::Params(float size, const RichText& rich) const {
    text::LayoutParams p;
    p.family = m_family;
    p.size = size;
    p.bold = HasStyle(m_fontStyle, FontStyles::Bold);
    p.italic = HasStyle(m_fontStyle, FontStyles::Italic);
    p.underline = HasStyle(m_fontStyle, FontStyles::Underline);
    p.strike = HasStyle(m_fontStyle, FontStyles::Strikethrough);
    p.rich = &rich;
    p.sprites = &m_sprites;
    p.align = HorizontalOf(m_alignment);
    p.justify = IsJustified(m_alignment);
    p.lineSpacing = m_lineSpacing;
    return p;
}

// Bisects between the two bounds, which may be given in either order. `lo` is always a size that
// fitted or the lower bound itself, which is never tried: text too long even for that still gets
// it and overflows. The text scale is not in the cache key, so a change of scale has to bump the
// version.
float Label::AutoSize(float width, float height) const {
    Cache& c = *m_cache;
    if (c.autoVersion == c.version && c.autoWidth == width && c.autoHeight == height) return c.autoResult;
    float lo = std::min(m_fontSizeMin, m_fontSizeMax), hi = std::max(m_fontSizeMin, m_fontSizeMax);
    // A label that follows the player's text size fits within bounds grown by it.
    if (m_followsUserScale) lo *= User().scale, hi *= User().scale;
    PangoLayout* probe = pango_layout_new(text::Context());
    // Parses into a local RichText, so trial sizes do not evict the cached one. With wrapping on
    // only the height can fail; otherwise the width must fit too. The 0.01 absorbs rounding.
    auto fits = [&](float size) {
        RichText rich = m_richText ? ParseRichText(m_text, size) : PlainRichText(m_text);
        text::LayoutParams p = Params(size, rich);
        p.wrapWidth = m_wrap ? width : -1;
        text::Configure(probe, p);
        text::Extents e = text::LogicalExtents(probe);
        return e.height <= height + 0.01f && (m_wrap || e.width <= width + 0.01f);
    };
    float result = lo;
    if (fits(hi)) {
        result = hi;
    } else {
        // With the default bounds 18 and 72 the first try is 45, then 58.5 if that fits or 31.5 if
        // not. Ten halvings narrow the 54 units to about 0.05.
        for (int i = 0; i < 10 && hi - lo > 0.05f; ++i) {
            float mid = (lo + hi) / 2;
            (fits(mid) ? lo : hi) = mid;
        }
        result = lo;
    }
    g_object_unref(probe);
    c.autoVersion = c.version, c.autoWidth = width, c.autoHeight = height, c.autoResult = result;
    return result;
}

// With automatic sizing on, `m_fontSize` plays no part and the result follows the current
// rectangle. The layout getters ask for it first and key their slots by it, so resizing the box
// can outdate them without a new version.
float Label::effectiveFontSize() const {
    if (!m_autoSize) return m_followsUserScale ? m_fontSize * User().scale : m_fontSize;
    Rect r = transform()->rect();
    return AutoSize(r.width, r.height);
}

// Breaks lines only where the text does. Also stands in for the wrapped layout when wrapping is
// off.
PangoLayout* Label::FreeLayout() const {
    Cache& c = *m_cache;
    float size = effectiveFontSize();
    if (!c.free.Matches(c.version, size, -1, -1)) {
        const RichText& rich = Parsed(size);
        text::Configure(c.free.Fresh(), Params(size, rich));
        c.free.Store(c.version, size, -1, -1);
    }
    return c.free.layout;
}

// Keyed by width but not by height, so a rectangle that only grows taller keeps its layout unless
// the automatic size changes.
PangoLayout* Label::WrappedLayout() const {
    if (!m_wrap) return FreeLayout();
    Cache& c = *m_cache;
    float size = effectiveFontSize();
    float width = transform()->rect().width;
    if (!c.wrapped.Matches(c.version, size, width, -1)) {
        const RichText& rich = Parsed(size);
        text::LayoutParams p = Params(size, rich);
        p.wrapWidth = width;
        text::Configure(c.wrapped.Fresh(), p);
        c.wrapped.Store(c.version, size, width, -1);
    }
    return c.wrapped.layout;
}

// Only the ellipsis needs a layout of its own, since it cuts text to the box. The other modes draw
// the layout that was measured, and Paint clips it where the mode asks for that.
PangoLayout* Label::DrawnLayout() const {
    if (m_overflow != TextOverflowModes::Ellipsis) return WrappedLayout();
    Cache& c = *m_cache;
    float size = effectiveFontSize();
    Rect r = transform()->rect();
    if (!c.drawn.Matches(c.version, size, r.width, r.height)) {
        const RichText& rich = Parsed(size);
        text::LayoutParams p = Params(size, rich);
        p.wrapWidth = m_wrap ? r.width : -1;
        p.ellipsizeWidth = r.width;
        // Without wrapping, the height sets no limit and lines are shortened by width alone.
        p.ellipsizeHeight = m_wrap ? r.height : -1;
        text::Configure(c.drawn.Fresh(), p);
        c.drawn.Store(c.version, size, r.width, r.height);
    }
    return c.drawn.layout;
}

float Label::preferredWidth() const {
    if (m_text.empty()) return 0;
    return text::LogicalExtents(FreeLayout()).width;
}

float Label::preferredHeight() const {
    // Pango gives even an empty layout the height of one line, hence the early return. The height
    // comes from the wrapped layout, not the drawn one, so a label with an ellipsis still reports
    // what its whole text needs.
    if (m_text.empty()) return 0;
    return text::LogicalExtents(WrappedLayout()).height;
}

Vec2 Label::GetPreferredValues() const { return {preferredWidth(), preferredHeight()}; }

Vec2 Label::GetPreferredValues(const std::string& text) const { return GetPreferredValues(text, -1, -1); }

// Works on a temporary layout and leaves the label's caches for its own text alone. With automatic
// sizing the size used is the one fitted to the label's current text, not to `txt`. A negative
// width means no wrapping.
Vec2 Label::GetPreferredValues(const std::string& txt, float width, float /*height*/) const {
    if (txt.empty()) return {0, 0};
    float size = effectiveFontSize();
    RichText rich = m_richText ? ParseRichText(txt, size) : PlainRichText(txt);
    text::LayoutParams p = Params(size, rich);
    p.wrapWidth = m_wrap && width >= 0 ? width : -1;
    PangoLayout* layout = pango_layout_new(text::Context());
    text::Configure(layout, p);
    text::Extents e = text::LogicalExtents(layout);
    g_object_unref(layout);
    return {e.width, e.height};
}

// Subtracting `e.y` puts the top of the logical box, not the layout's origin, at the wanted
// height. A 40-high text centred in a 100-high box starts at 30; a 140-high one aligned to the
// bottom starts at -40 and runs out at the top.
Vec2 Label::BlockOffset(PangoLayout* layout) const {
    Rect r = transform()->rect();
    text::Extents e = text::LogicalExtents(layout);
    float y = (r.height - e.height) * VerticalFactor(m_alignment) - e.y;
    // A layout with a width aligns its own lines; one without is placed as a block.
    float x =
        pango_layout_get_width(layout) < 0 ? (r.width - e.width) * HorizontalFactor(m_alignment) - e.x : 0;
    return {x, y};
}

const TextInfo& Label::textInfo() const {
    Cache& c = *m_cache;
    PangoLayout* layout = DrawnLayout();
    Rect r = transform()->rect();
    if (c.infoLayout == layout && c.infoVersion == c.version && c.infoWidth == r.width) return c.info;
    c.infoLayout = layout, c.infoVersion = c.version, c.infoWidth = r.width;
    TextInfo& info = c.info;
    info = {};
    const RichText& rich = Parsed(effectiveFontSize());
    Vec2 off = BlockOffset(layout);
    // Layout coordinates run down from the top, local ones up from the pivot: with yMax 50 and an
    // offset of 30, a point 10 down the layout lands at y = 10.
    auto toLocal = [&](float px, float py) { return Vec2{r.x + off.x + px, r.yMax() - (off.y + py)}; };

    // Pango counts UTF-8 bytes, callers count characters. Every byte of a character maps to its
    // index, so "aéb" gives 0, 1, 1, 2, and the extra entry, 3, lets a line's end be looked up.
    std::vector<int> charOfByte(rich.plain.size() + 1, 0);
    for (size_t i = 0; i < rich.plain.size();) {
        size_t start = i;
        char32_t cp = Utf8::Decode(rich.plain, i);
        for (size_t b = start; b < i; ++b) charOfByte[b] = info.characterCount;
        PangoRectangle pos;
        pango_layout_index_to_pos(layout, int(start), &pos);
        int line = 0, x = 0;
        pango_layout_index_to_line_x(layout, int(start), FALSE, &line, &x);
        CharacterInfo ch;
        ch.character = cp;
        ch.index = info.characterCount;
        ch.lineNumber = line;
        // Pango reports right-to-left characters with a negative width measured from their leading
        // edge: x 100 and width -20 become left 80 and width 20.
        float left = float(std::min(pos.x, pos.x + pos.width)) / PANGO_SCALE;
        float width = float(std::abs(pos.width)) / PANGO_SCALE;
        float top = float(pos.y) / PANGO_SCALE, bottom = float(pos.y + pos.height) / PANGO_SCALE;
        ch.bottomLeft = toLocal(left, bottom);
        ch.topRight = toLocal(left + width, top);
        ch.isVisible = !(cp == ' ' || cp == '\t' || cp == '\n' || cp == '\r' || cp == 0x00A0);
        info.characterInfo.push_back(ch);
        ++info.characterCount;
    }
    charOfByte[rich.plain.size()] = info.characterCount;

    // An empty layout still has one line in Pango; skipping it leaves `lineInfo` empty for empty
    // text.
    if (!rich.plain.empty()) {
        PangoLayoutIter* it = pango_layout_get_iter(layout);
        do {
            PangoLayoutLine* line = pango_layout_iter_get_line_readonly(it);
            PangoRectangle logical;
            pango_layout_iter_get_line_extents(it, nullptr, &logical);
            LineInfo li;
            size_t start = std::min(size_t(line->start_index), rich.plain.size());
            size_t end = std::min(size_t(line->start_index + line->length), rich.plain.size());
            li.firstCharacterIndex = charOfByte[start];
            // Pango leaves the line break out of a line's length, so it is not counted here
            // although it has its own entry in `characterInfo`.
            li.characterCount = charOfByte[end] - charOfByte[start];
            li.ascender = toLocal(0, float(logical.y) / PANGO_SCALE).y;
            li.descender = toLocal(0, float(logical.y + logical.height) / PANGO_SCALE).y;
            li.width = float(logical.width) / PANGO_SCALE;
            info.lineInfo.push_back(li);
        } while (pango_layout_iter_next_line(it));
        pango_layout_iter_free(it);
    }
    info.lineCount = int(info.lineInfo.size());
    for (const RichLink& l : rich.links) info.linkInfo.push_back({l.id, l.firstCharacter, l.length});
    info.linkCount = int(info.linkInfo.size());
    return info;
}

int Label::FindIntersectingLink(Vec2 canvasPoint) const {
    const RichText& rich = Parsed(effectiveFontSize());
    if (rich.links.empty() || !transform()) return -1;
    PangoLayout* layout = DrawnLayout();
    Rect r = transform()->rect();
    Vec2 local = transform()->InverseTransformPoint(canvasPoint);
    Vec2 off = BlockOffset(layout);
    // The inverse of the mapping in textInfo: from local space, y up, back to the layout's own
    // coordinates, which Pango wants in units of PANGO_SCALE.
    float px = local.x - r.x - off.x, py = r.yMax() - local.y - off.y;
    int index = 0, trailing = 0;
    if (!pango_layout_xy_to_index(layout, int(px * PANGO_SCALE), int(py * PANGO_SCALE), &index, &trailing))
        return -1;
    // Beyond the last line Pango answers with the nearest character; a tap there is beside the text.
    text::Extents e = text::LogicalExtents(layout);
    if (py < e.y || py > e.y + e.height) return -1;
    // Byte ranges exclude their end, so a character between two adjoining links belongs to the
    // second.
    for (size_t i = 0; i < rich.links.size(); ++i)
        if (size_t(index) >= rich.links[i].byteStart && size_t(index) < rich.links[i].byteEnd) return int(i);
    return -1;
}

Rect Label::LinkRect(int index) const {
    const RichText& rich = Parsed(effectiveFontSize());
    if (index < 0 || size_t(index) >= rich.links.size() || !transform()) return {};
    PangoLayout* layout = DrawnLayout();
    const RichLink& link = rich.links[size_t(index)];
    PangoRectangle first, last;
    pango_layout_index_to_pos(layout, int(link.byteStart), &first);
    // `byteEnd` lies one past the link, so its last character is looked up from the byte before.
    pango_layout_index_to_pos(layout, int(std::max(link.byteStart, link.byteEnd - 1)), &last);
    const Rect r = transform()->rect();
    const Vec2 off = BlockOffset(layout);
    const float x0 = float(first.x) / PANGO_SCALE;
    // A link that wraps is reached by its first line.
    const float x1 = last.y == first.y ? float(last.x + last.width) / PANGO_SCALE : r.width - off.x;
    const float top = float(first.y) / PANGO_SCALE, h = float(first.height) / PANGO_SCALE;
    // In right-to-left text the link's end lies left of its start, hence the minimum and the
    // absolute value. The rectangle's y is its lower edge, so the line height is subtracted as
    // well.
    return {r.x + off.x + std::min(x0, x1), r.yMax() - off.y - top - h, std::abs(x1 - x0), h};
}

// Empty text reports no area, so it is not drawn. Otherwise the result is the union of the
// rectangle and the text, because overflowing lines must not be culled while they are still on
// screen.
Rect Label::PaintBounds(const Rect& r) const {
    if (m_text.empty()) return {r.x, r.y, 0, 0};
    if (m_overflow == TextOverflowModes::Masking || m_overflow == TextOverflowModes::Truncate) return r;
    PangoLayout* layout = DrawnLayout();
    text::Extents e = text::LogicalExtents(layout);
    Vec2 off = BlockOffset(layout);
    // Paint space (y down from the top-left) back to local space; italics lean a little out.
    float left = r.x + off.x + e.x, top = r.yMax() - (off.y + e.y);
    // A quarter of the font size on each side: 9 units at size 36.
    float slack = effectiveFontSize() * 0.25f;
    Rect text{left - slack, top - e.height - slack, e.width + 2 * slack, e.height + 2 * slack};
    float x0 = std::min(r.x, text.x), y0 = std::min(r.y, text.y);
    float x1 = std::max(r.xMax(), text.xMax()), y1 = std::max(r.yMax(), text.yMax());
    return {x0, y0, x1 - x0, y1 - y0};
}

void Label::Paint(const PaintContext& ctx) {
    if (m_text.empty()) return;
    Color c = drawColor();
    // The filter sees the tinted colour before its alpha is used, so it can change the opacity
    // too.
    if (User().filter) c = User().filter(c);
    float alpha = c.a * ctx.alpha;
    if (alpha <= 0) return;
    PangoLayout* layout = DrawnLayout();
    Vec2 off = BlockOffset(layout);
    cairo_t* cr = ctx.cr;
    cairo_save(cr);
    if (m_overflow == TextOverflowModes::Masking) {
        cairo_rectangle(cr, 0, 0, ctx.width(), ctx.height());
        cairo_clip(cr);
    } else if (m_overflow == TextOverflowModes::Truncate) {
        // Finds the bottom of the last line that fits, with half a unit of tolerance. In a box 100
        // high, lines ending at 40, 80 and 120 give 80.
        double keep = 0;
        PangoLayoutIter* it = pango_layout_get_iter(layout);
        do {
            PangoRectangle logical;
            pango_layout_iter_get_line_extents(it, nullptr, &logical);
            double bottom = off.y + double(logical.y + logical.height) / PANGO_SCALE;
            if (bottom <= ctx.height() + 0.5) keep = bottom;
        } while (pango_layout_iter_next_line(it));
        pango_layout_iter_free(it);
        // Starts far above and to the left so that the only edge that matters is the lower one,
        // which falls at `keep`. If no line fits it falls at 0.
        cairo_rectangle(cr, -1e5, -1e5, 2e5, 1e5 + keep);
        cairo_clip(cr);
    }
    bool group = alpha < 1;
    if (group) {
        // A translucent label is drawn opaque into a group and then faded as a whole, so
        // overlapping glyphs and inline pictures do not show through each other. The group is
        // only as big as the text: one the size of the surface cost more than the text itself.
        PangoRectangle ink, logical;
        pango_layout_get_extents(layout, &ink, &logical);
        const double slack = effectiveFontSize() * 0.25, scale = PANGO_SCALE;
        // Takes in both boxes because glyph ink can reach past the logical one, while spaces have
        // logical size but no ink.
        const double x0 = std::min(ink.x, logical.x) / scale, y0 = std::min(ink.y, logical.y) / scale;
        const double x1 = std::max(ink.x + ink.width, logical.x + logical.width) / scale;
        const double y1 = std::max(ink.y + ink.height, logical.y + logical.height) / scale;
        // The clip must come before the push, since Cairo sizes a group by the current clip.
        cairo_rectangle(cr, off.x + x0 - slack, off.y + y0 - slack, x1 - x0 + 2 * slack, y1 - y0 + 2 * slack);
        cairo_clip(cr);
        cairo_push_group(cr);
    }
    // Opacity is applied once: here for an opaque label, or when the finished group is painted.
    // Using it in both places would fade an alpha of 0.5 to 0.25.
    cairo_set_source_rgba(cr, c.r, c.g, c.b, group ? 1.0 : alpha);
    cairo_move_to(cr, off.x, off.y);
    pango_cairo_show_layout(cr, layout);
    if (group) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, alpha);
    }
    cairo_restore(cr);
}

namespace {

// Every label, shown or not, measures and draws afresh.
void RestyleAll() {
    for (Object* root : World::Get().Roots())
        for (Label* label : root->GetComponentsInChildren<Label>(true)) label->Restyle();
    Invalidate();
}

}  // namespace

float Label::userTextScale() { return User().scale; }

// Ignores zero and negative factors. Labels that do not follow the scale are laid out again too,
// though their size stays the same.
void Label::SetUserTextScale(float scale) {
    if (scale <= 0 || scale == User().scale) return;
    User().scale = scale;
    RestyleAll();
}

void Label::SetColourFilter(std::function<Color(Color)> filter) {
    // Functions cannot be compared, so setting a filter restyles the labels even if it is the one
    // in use; only clearing an absent filter is skipped.
    if (!filter && !User().filter) return;
    User().filter = std::move(filter);
    RestyleAll();
}

void Label::SetFollowsUserTextScale(bool on) {
    if (Change(m_followsUserScale, on)) StyleChanged();
}

void Label::Restyle() { StyleChanged(); }

}  // namespace host
