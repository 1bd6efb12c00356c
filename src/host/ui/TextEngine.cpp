/*
 * Prepares Pango layouts for labels and measures them. Context() builds one shared context on
 * first use, Configure() writes font, text, attributes, width limits and direction into a layout
 * made from it, and LogicalExtents() reads the measured box back. Pictures inside text travel as
 * shape attributes: Configure() reserves a box over the run, and DrawShape(), registered on the
 * context, paints the sprite when the layout is rendered. Lengths are multiplied by PANGO_SCALE on
 * the way in and divided by it on the way out.
 */
#include "host/ui/TextEngine.h"

#include <cmath>

#include "host/Language.h"

namespace host::text {

namespace {

void DrawShape(cairo_t* cr, PangoAttrShape* attr, gboolean doPath, gpointer) {
    // When Pango asks only for an outline a picture has nothing to add; null data means the run's
    // sprite was not found, so its box stays as blank space.
    if (doPath || !attr->data) return;
    auto* sprite = static_cast<const Sprite*>(attr->data);
    double x, y;
    cairo_get_current_point(cr, &x, &y);
    // The current point lies on the baseline and the box's y is negative, so the picture rises
    // above it.
    const PangoRectangle& r = attr->logical_rect;
    sprite->Draw(cr, x + double(r.x) / PANGO_SCALE, y + double(r.y) / PANGO_SCALE,
                 double(r.width) / PANGO_SCALE, double(r.height) / PANGO_SCALE, Color::White());
}

// Offsets are bytes into the UTF-8 text, with `end` exclusive. The list takes ownership of `a`, so
// callers must not free it.
void Add(PangoAttrList* list, PangoAttribute* a, size_t start, size_t end) {
    a->start_index = guint(start);
    a->end_index = guint(end);
    pango_attr_list_insert(list, a);
}

guint16 Channel(float v) { return guint16(std::lround(Clamp01(v) * 65535)); }

}  // namespace

PangoContext* Context() {
    static PangoContext* context = [] {
        PangoFontMap* map = pango_cairo_font_map_new();
        PangoContext* c = pango_font_map_create_context(map);
        // The context keeps its own reference to the font map.
        g_object_unref(map);
        cairo_font_options_t* opts = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(opts, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(opts, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_antialias(opts, CAIRO_ANTIALIAS_GRAY);
        pango_cairo_context_set_font_options(c, opts);
        cairo_font_options_destroy(opts);
        // Rounded positions would snap glyph advances to whole units, which shows once the text is
        // scaled.
        pango_context_set_round_glyph_positions(c, FALSE);
        pango_cairo_context_set_shape_renderer(c, DrawShape, nullptr, nullptr);
        return c;
    }();
    return context;
}

// Needs a non-null p.rich; p.sprites may be null. Each setting is written whichever branch is
// taken, so a reused layout keeps nothing from its previous parameters.
void Configure(PangoLayout* layout, const LayoutParams& p) {
    PangoFontDescription* font = pango_font_description_new();
    pango_font_description_set_family(font, p.family.c_str());
    // An absolute size bypasses the points-to-pixels conversion, so it does not depend on the
    // context's resolution.
    pango_font_description_set_absolute_size(font, p.size * PANGO_SCALE);
    pango_font_description_set_weight(font, p.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(font, p.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);

    const RichText& rich = *p.rich;
    pango_layout_set_text(layout, rich.plain.c_str(), int(rich.plain.size()));
    PangoAttrList* attrs = pango_attr_list_new();
    if (p.underline) Add(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE), 0, rich.plain.size());
    if (p.strike) Add(attrs, pango_attr_strikethrough_new(TRUE), 0, rich.plain.size());
    for (const TextRun& run : rich.runs) {
        const TextRunStyle& s = run.style;
        // Run styles only add to the label's own: a run cannot switch off bold that the whole
        // label has.
        if (s.bold && !p.bold) Add(attrs, pango_attr_weight_new(PANGO_WEIGHT_BOLD), run.start, run.end);
        if (s.italic && !p.italic) Add(attrs, pango_attr_style_new(PANGO_STYLE_ITALIC), run.start, run.end);
        if (s.underline && !p.underline)
            Add(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE), run.start, run.end);
        if (s.strike && !p.strike) Add(attrs, pango_attr_strikethrough_new(TRUE), run.start, run.end);
        if (s.color) {
            Add(attrs,
                pango_attr_foreground_new(Channel(s.color->r), Channel(s.color->g), Channel(s.color->b)),
                run.start, run.end);
            if (s.color->a < 1)
                Add(attrs, pango_attr_foreground_alpha_new(Channel(s.color->a)), run.start, run.end);
        }
        // A picture without a size of its own takes the label's font size as its height.
        float size = s.size > 0 ? s.size : p.size;
        if (s.size > 0)
            Add(attrs, pango_attr_size_new_absolute(int(s.size * PANGO_SCALE)), run.start, run.end);
        if (s.lineHeightFactor > 0)
            Add(attrs, pango_attr_line_height_new(s.lineHeightFactor), run.start, run.end);
        if (s.lineHeightUnits > 0)
            Add(attrs, pango_attr_line_height_new_absolute(int(s.lineHeightUnits * PANGO_SCALE)), run.start,
                run.end);
        if (s.sprite >= 0) {
            const Sprite* sprite = nullptr;
            if (p.sprites && size_t(s.sprite) < p.sprites->size()) sprite = (*p.sprites)[s.sprite].get();
            float h = size;
            // Keeps the picture's proportions: at size 36 a 96 x 48 sprite gets a box 72 wide and
            // 36 high. Without a usable sprite the box is square.
            float w = sprite && sprite->height() > 0 ? h * sprite->width() / sprite->height() : h;
            // Sits on the baseline like a capital letter with a little descent.
            PangoRectangle box{0, int(-0.82f * h * PANGO_SCALE), int(w * PANGO_SCALE), int(h * PANGO_SCALE)};
            // The attribute carries a bare pointer with no copy or destroy function, so the sprite
            // must outlive any drawing of this layout.
            Add(attrs,
                pango_attr_shape_new_with_data(&box, &box, const_cast<Sprite*>(sprite), nullptr, nullptr),
                run.start, run.end);
        }
    }
    pango_layout_set_attributes(layout, attrs);
    pango_attr_list_unref(attrs);

    if (p.wrapWidth >= 0) {
        pango_layout_set_width(layout, int(std::max(p.wrapWidth, 1.f) * PANGO_SCALE));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    } else {
        pango_layout_set_width(layout, -1);
    }
    if (p.ellipsizeWidth >= 0) {
        // Replaces the wrap width set above when both are given. Widths below 1, including 0,
        // count as 1 unit.
        pango_layout_set_width(layout, int(std::max(p.ellipsizeWidth, 1.f) * PANGO_SCALE));
        pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
        // A height of -1 lets Pango keep one line per paragraph before cutting.
        pango_layout_set_height(layout, p.ellipsizeHeight >= 0 ? int(p.ellipsizeHeight * PANGO_SCALE) : -1);
    } else {
        pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_NONE);
        pango_layout_set_height(layout, -1);
    }
    // Right to left, every paragraph runs from the right whatever its first letter, as a phone
    // set to such a language lays out its own words; a Latin name inside still reads left to right.
    const bool rtl = IsRightToLeft();
    PangoContext* context = pango_layout_get_context(layout);
    // The weak direction is only a fallback for paragraphs without a strongly directional letter;
    // the others follow their first such letter while auto-dir is on.
    const PangoDirection wanted = rtl ? PANGO_DIRECTION_RTL : PANGO_DIRECTION_WEAK_LTR;
    if (pango_context_get_base_dir(context) != wanted) {
        // The context is shared, so this reaches beyond the one layout; the layout is then told to
        // drop what it computed under the old direction.
        pango_context_set_base_dir(context, wanted);
        pango_layout_context_changed(layout);
    }
    // Auto-dir must be the opposite of `rtl`, or the text's own letters would override the forced
    // direction. Equal values mean it needs flipping.
    if (bool(pango_layout_get_auto_dir(layout)) == rtl) pango_layout_set_auto_dir(layout, !rtl);
    pango_layout_set_alignment(layout, p.align);
    pango_layout_set_justify(layout, p.justify);
    pango_layout_set_spacing(layout, int(p.lineSpacing * PANGO_SCALE));
}

// Uses the logical box, not the ink, so spaces and line height count. x can be non-zero when a set
// width leaves room for alignment.
Extents LogicalExtents(PangoLayout* layout) {
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    return {float(logical.x) / PANGO_SCALE, float(logical.y) / PANGO_SCALE,
            float(logical.width) / PANGO_SCALE, float(logical.height) / PANGO_SCALE};
}

}  // namespace host::text
