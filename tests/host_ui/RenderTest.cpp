/*
 * Draws small scenes and judges them mostly by single pixels, read from the renderer's surface or
 * from a saved PNG. The fixture's scene is built before each of its tests, which then add to it,
 * change it or replace it. Canvas positions count up from the bottom-left in a 1080 x 2160 space,
 * whereas PixelAt counts device pixels down from the top-left, hence the many 2160 - y terms at
 * full scale. A renderer also remembers whether the world has changed since it last drew, so
 * repeated calls can be skipped. The occlusion cases at the end set up their own host and count
 * paint calls instead of looking at colours.
 */
#include <cairo.h>

#include <cmath>
#include <tuple>

#include "UiTestKit.h"
#include "host/Storage.h"
#include "host/input/Input.h"
#include "host/render/HeadlessBackend.h"
#include "host/render/Renderer.h"
#include "host/ui/Gallery.h"

using namespace host;
using ui_test::MakeBox;
using ui_test::MakeCanvas;
using ui_test::MakeRect;

namespace {

const Color kRed = Color::Hex(0xFF0000), kBlue = Color::Hex(0x0000FF), kGreen = Color::Hex(0x00FF00),
            kYellow = Color::Hex(0xFFFF00);

// The tolerance is about five steps of an 8-bit channel, enough for rounding but far too small to
// confuse the primaries used here. Alpha is not compared.
void ExpectColor(Color actual, Color expected, const char* where) {
    SCOPED_TRACE(where);
    EXPECT_NEAR(actual.r, expected.r, 0.02f);
    EXPECT_NEAR(actual.g, expected.g, 0.02f);
    EXPECT_NEAR(actual.b, expected.b, 0.02f);
}

// The colour of a pixel of a PNG file, read back the way any viewer would.
Color PngPixel(const std::string& file, int x, int y) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(file.c_str());
    EXPECT_EQ(cairo_surface_status(s), CAIRO_STATUS_SUCCESS);
    // The stride is in bytes and may exceed four per pixel times the width, so the row is found
    // with byte arithmetic before the cast to 32-bit pixels.
    const unsigned char* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
    uint32_t p = reinterpret_cast<const uint32_t*>(row)[x];
    // The surface owns the pixel data, so the value has to be copied out before this call.
    cairo_surface_destroy(s);
    return Color::RGB8((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF, p >> 24);
}

class RenderTest : public ui_test::UiTest {
protected:
    // Red canvas; blue square in the top-left corner, green in the bottom-right, and a 200-unit
    // mask in the middle holding a much larger yellow child.
    void SetUp() override {
        Object* canvas = MakeCanvas();
        canvas->AddComponent<Image>()->SetColor(kRed);
        // Anchors and pivot all name the same corner, so the square sits flush in it, covering y
        // 1960..2160 on the canvas.
        MakeRect("TopLeft", canvas, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {200, 200})
            ->AddComponent<Image>()
            ->SetColor(kBlue);
        MakeRect("BottomRight", canvas, {1, 0}, {1, 0}, {1, 0}, {0, 0}, {200, 200})
            ->AddComponent<Image>()
            ->SetColor(kGreen);
        Object* mask = MakeBox("Mask", canvas, {0, 0}, {200, 200});
        mask->AddComponent<Image>()->SetColor(kRed);
        mask->AddComponent<Mask>()->SetShowMaskGraphic(false);
        // Only x 440..640 and y 980..1180 of this child may show; without clipping it would reach
        // 350 units further on every side.
        MakeBox("Big", mask, {0, 0}, {900, 900})->AddComponent<Image>()->SetColor(kYellow);
    }
};

TEST_F(RenderTest, PixelsShowEachElementWhereItIsWithYUp) {
    Renderer r(540, 1080);  // half scale
    ASSERT_TRUE(r.Render());
    ExpectColor(r.PixelAt(20, 20), kBlue, "top-left of the image is the canvas's top-left");
    ExpectColor(r.PixelAt(520, 1060), kGreen, "bottom-right");
    ExpectColor(r.PixelAt(270, 540), kYellow, "inside the mask");
    // The mask reaches 100 units from the centre, which is 50 pixels at this scale, so 60 pixels
    // is outside.
    ExpectColor(r.PixelAt(270, 540 + 60), kRed, "just outside the mask");
    ExpectColor(r.PixelAt(20, 1060), kRed, "bottom-left");
    // Edges fall on whole pixels: the blue square covers exactly 100 x 100 device pixels.
    ExpectColor(r.PixelAt(99, 99), kBlue, "last blue pixel");
    ExpectColor(r.PixelAt(100, 100), kRed, "first pixel beyond");
}

TEST_F(RenderTest, AWiderSurfaceIsLetterboxedAroundTheCanvas) {
    Renderer r(740, 1080);
    r.Render();
    // The height limits the scale to 1080 / 2160 = 0.5. The canvas is then 540 pixels wide, and
    // the other 200 are split into two bars.
    EXPECT_EQ(r.viewport().x, 100);
    ExpectColor(r.PixelAt(50, 540), Color::Black(), "letterbox");
    ExpectColor(r.PixelAt(120, 20), kBlue, "canvas starts after the bar");
    Vec2 c = r.DeviceToCanvas({370, 540});
    // Going back, the bar comes off before the scale is undone: (370 - 100) / 0.5 = 540.
    EXPECT_NEAR(c.x, 540, 0.01f);
    EXPECT_NEAR(c.y, 1080, 0.01f);
}

TEST_F(RenderTest, UnchangedFramesAreNotDrawnAgain) {
    Renderer r(270, 540);
    EXPECT_TRUE(r.Render());
    // The result tells whether anything was drawn, not whether the call succeeded, so false is the
    // expected answer for an unchanged world.
    EXPECT_FALSE(r.Render());
    Image* big = World::Get().Roots()[0]->Find("Mask/Big")->GetComponent<Image>();
    big->SetColor(kYellow);  // same value: nothing changed
    EXPECT_FALSE(r.Render());
    big->SetColor(kBlue);
    EXPECT_TRUE(r.Render());
    ExpectColor(r.PixelAt(135, 270), kBlue, "the change shows");
    big->gameObject()->SetActive(false);
    EXPECT_TRUE(r.Render());
    // The mask does not show its own graphic, so with the child gone the canvas colour comes
    // through.
    ExpectColor(r.PixelAt(135, 270), kRed, "hidden again");
    // Five calls were made, and two of them found nothing to do.
    EXPECT_EQ(r.framesDrawn(), 3u);
}

TEST_F(RenderTest, ScreenshotPngHoldsTheFrame) {
    // A quarter of the canvas is 270 x 540 pixels, and the corner squares are 50 pixels wide in
    // it.
    HeadlessBackend backend(0.25f);
    backend.Install();
    // The backend is installed before the frame and the frame runs before the screenshot, so there
    // is a finished picture to save.
    host.runner.Frame();
    std::string file = host.data.File("shot.png");
    ASSERT_TRUE(backend.Screenshot(file));
    ExpectColor(PngPixel(file, 10, 10), kBlue, "png top-left");
    ExpectColor(PngPixel(file, 260, 530), kGreen, "png bottom-right");
    ExpectColor(PngPixel(file, 135, 270), kYellow, "png centre");
}

TEST_F(RenderTest, TextAndPicturesDrawInsideTheirBoxes) {
    Object* canvas = World::Get().Roots()[0];
    Object* text = MakeRect("Text", canvas, {0, 0}, {0, 0}, {0, 0}, {0, 400}, {1080, 200});
    auto* label = text->AddComponent<Label>();
    label->SetText("<b>WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW</b>");
    label->SetFontSize(160);
    label->SetColor(Color::White());
    label->SetOverflowMode(TextOverflowModes::Masking);
    // Keeps the text on a single line, so that it runs past the box and the masking has something
    // to cut.
    label->SetEnableWordWrapping(false);
    Object* pic = MakeRect("Pic", canvas, {0, 0}, {0, 0}, {0, 0}, {400, 1600}, {200, 200});
    pic->AddComponent<Image>()->SetSprite(
        Sprite::FromSvg("<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'><rect width='10' "
                        "height='10' fill='#00f'/></svg>"));
    // One pixel per canvas unit, so the label's middle at height 500 is row 2160 - 500.
    Renderer r(1080, 2160);
    r.Render();
    // Blue is tested along with red because the canvas itself is fully red; only a white glyph is
    // high in both.
    int white = 0;
    for (int x = 0; x < 1080; x += 3)
        white += r.PixelAt(x, 2160 - 500).r > 0.9f && r.PixelAt(x, 2160 - 500).b > 0.9f;
    EXPECT_GT(white, 20) << "glyphs in the label's box";
    ExpectColor(r.PixelAt(540, 2160 - 620), kRed, "clipped below the box");
    // The picture spans x 400..600 and y 1600..1800, so this is its centre, and 390 in the next
    // check is ten units outside.
    ExpectColor(r.PixelAt(500, 2160 - 1700), kBlue, "the SVG fills its rectangle");
    ExpectColor(r.PixelAt(390, 2160 - 1700), kRed, "and stops at its edge");
}

// A translucent label fades as one piece: every pixel is the opaque drawing blended over the
// background by the alpha, inline pictures and italic overhangs included, nothing cut off.
TEST_F(RenderTest, ATranslucentLabelIsTheOpaqueOneBlendedByItsAlpha) {
    Object* canvas = World::Get().Roots()[0];
    Object* text = MakeRect("Text", canvas, {0, 0}, {0, 0}, {0, 0}, {40, 700}, {1000, 500});
    auto* label = text->AddComponent<Label>();
    label->SetSpriteAsset(
        {Sprite::FromSvg("<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
                         "<rect width='10' height='10' fill='#0f0'/></svg>")});
    label->SetText("<i>Offf</i> <sprite=0> <b>Wg</b>\nsecond line");
    label->SetFontSize(120);
    label->SetColor(Color::White());
    // The three renderers differ only in the label's alpha: 1, 0 and 0.4. Each one keeps its own
    // surface, so all three pictures can be compared afterwards.
    Renderer opaque(540, 1080);
    opaque.Render();
    // At alpha 0 the scene and the text layout stay the same, which leaves exactly the background
    // the label is blended over.
    label->SetColor({1, 1, 1, 0});
    Renderer background(540, 1080);
    background.Render();
    label->SetColor({1, 1, 1, 0.4f});
    Renderer faded(540, 1080);
    faded.Render();
    int differing = 0, drawn = 0;
    for (int y = 0; y < 1080; y += 2)
        for (int x = 0; x < 540; x += 2) {
            const Color o = opaque.PixelAt(x, y), f = faded.PixelAt(x, y);
            const Color bg = background.PixelAt(x, y);
            drawn += o.g > 0.5f && o.r > 0.5f;
            // White over red should give a green value of 0 + 0.4 * (1 - 0) = 0.4. If overlapping
            // glyphs were each faded on their own, their overlap would reach 1 - 0.6 * 0.6 = 0.64
            // and be counted. Only the first entry names the tuple type; the others take it from
            // there.
            for (auto [oc, fc, bc] : {std::tuple{o.r, f.r, bg.r}, {o.g, f.g, bg.g}, {o.b, f.b, bg.b}})
                differing += std::abs(bc + 0.4f * (oc - bc) - fc) > 0.02f;
        }
    EXPECT_GT(drawn, 100) << "the text and its picture are drawn";
    EXPECT_EQ(differing, 0);
}

// A PNG of one colour, as an asset read would deliver it.
std::vector<uint8_t> PngBytes(int w, int h, Color c) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, c.r, c.g, c.b);
    cairo_paint(cr);
    cairo_destroy(cr);
    std::vector<uint8_t> out;
    // Cairo hands over the file in pieces, so the callback appends each one. It captures nothing,
    // as a C function pointer is needed, and reaches the vector through the closure pointer.
    cairo_surface_write_to_png_stream(
        s,
        [](void* v, const unsigned char* d, unsigned int n) {
            static_cast<std::vector<uint8_t>*>(v)->insert(static_cast<std::vector<uint8_t>*>(v)->end(), d,
                                                          d + n);
            return CAIRO_STATUS_SUCCESS;
        },
        &out);
    cairo_surface_destroy(s);
    return out;
}

// The news feed reads a picture again each time it is shown: the same bytes give the same
// picture, sized from its header, its pixels decoded when it is first drawn.
TEST_F(RenderTest, APngIsSizedAtOnceSharedByItsBytesAndDecodedWhenDrawn) {
    // Has to exist before the sprites are loaded and drawn, so that no message about them is
    // missed.
    testing_support::LogCapture log;
    const std::vector<uint8_t> blue = PngBytes(3, 2, kBlue);
    SpritePtr first = Sprite::LoadImage(blue), again = Sprite::LoadImage(blue);
    ASSERT_TRUE(first);
    // Compares the pointers: both loads must yield the very same sprite, not merely an equal one.
    EXPECT_EQ(first, again);
    EXPECT_EQ(first->size(), Vec2(3, 2));
    // Same size but other bytes, so sharing must not go by the dimensions alone.
    EXPECT_NE(Sprite::LoadImage(PngBytes(3, 2, kGreen)), first);

    // Only the header is looked at before the first draw; a broken body shows then, as nothing.
    std::vector<uint8_t> broken(blue.begin(), blue.begin() + 40);
    // The PNG signature takes 8 bytes and the header chunk 25, so 40 bytes hold the size but break
    // off early in the next chunk.
    SpritePtr damaged = Sprite::LoadImage(broken);
    ASSERT_TRUE(damaged);
    // Too short to hold even the signature, so this fails at once instead of at the first draw.
    EXPECT_FALSE(Sprite::LoadImage({'P', 'N', 'G'}));

    Object* canvas = World::Get().Roots()[0];
    MakeRect("Pic", canvas, {0, 0}, {0, 0}, {0, 0}, {400, 1600}, {200, 200})
        ->AddComponent<Image>()
        ->SetSprite(first);
    MakeRect("Bad", canvas, {0, 0}, {0, 0}, {0, 0}, {700, 1600}, {200, 200})
        ->AddComponent<Image>()
        ->SetSprite(damaged);
    Renderer r(1080, 2160);
    r.Render();
    ExpectColor(r.PixelAt(500, 2160 - 1700), kBlue, "the picture fills its rectangle");
    ExpectColor(r.PixelAt(800, 2160 - 1700), kRed, "a picture that cannot be decoded draws nothing");
    EXPECT_EQ(log.Count("Picture could not be decoded: png"), 1);
    // A plain call would skip the drawing, as nothing has changed, and would prove nothing about
    // the failed decode being remembered.
    r.Render(true);
    EXPECT_EQ(log.Count("Picture could not be decoded: png"), 1) << "tried once";
}

TEST_F(RenderTest, GalleryDrawsAndAnswersTaps) {
    // Drops the fixture's scene so that the gallery's own canvas is the one found and drawn.
    World::Reset();
    // Set before the gallery is built, so that whatever it reads from storage comes from this
    // directory.
    Storage::SetAppDataPath(KEELSTONE_ASSETS_DIR);
    testing_support::LogCapture log;
    BuildUiGallery();
    host.runner.Frame();
    Renderer r(540, 1080);
    r.Render();
    Object* tap = Input::Find("Canvas/Buttons/Tap");
    ASSERT_NE(tap, nullptr);
    // Converted from the laid-out rectangle, so the check follows the button if the gallery's
    // layout changes. The frame above must have run first.
    Vec2 centre = r.CanvasToDevice(tap->transform()->worldRect().center());
    ExpectColor(r.PixelAt(int(centre.x) - 60, int(centre.y) + 20), Color::Hex(0x2F6FED), "the blue button");
    ASSERT_TRUE(Input::TapObject("Canvas/Buttons/Tap"));
    // The count is read only after another frame, which gives the tap time to take effect.
    host.runner.Frame();
    auto* count = Input::Find("Canvas/Buttons/Count")->GetComponent<Label>();
    EXPECT_EQ(count->text(), "Tapped 1 time");
    // Covers everything logged since the capture began, including the building of the gallery, and
    // prints the offending line.
    for (auto& [level, line] : log.lines()) EXPECT_NE(level, LogLevel::Error) << line;
}

}  // namespace

namespace {

// Counts the times it is painted.
class CountingGraphic : public Graphic {
public:
    int paints = 0;
    // Draws nothing itself, so hiding it leaves no trace in the pixels; the counter is the only
    // evidence.
    void Paint(const PaintContext&) override { ++paints; }
};

}  // namespace

// A graphic wholly hidden under a solid, square, opaque image drawn after it is not painted; any
// other cover, or a graphic that shows past the cover's edge, is painted as before.
TEST(OcclusionTest, OnlyWhatAnOpaqueSquareImageHidesCompletelyIsLeftOut) {
    // The cover is 400 x 400 about the same centre. Each row after the first changes one property
    // of the hidden case, so a failure points to the condition that went wrong. A width of 402
    // sticks out by one unit on each side.
    struct Case {
        const char* what;
        Vec2 underSize;
        float coverAlpha, coverCorner;
        bool coverFirst;
        int paints;
    } cases[] = {
        {"hidden under an opaque cover", {100, 100}, 1, 0, false, 0},
        {"a translucent cover", {100, 100}, 0.99f, 0, false, 1},
        {"a rounded cover", {100, 100}, 1, 10, false, 1},
        {"reaching one unit past the edge", {402, 100}, 1, 0, false, 1},
        {"drawn after the cover", {100, 100}, 1, 0, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each row, so that every case has its own host and canvas.
        testing_support::HostFixture host;
        Object* canvas = ui_test::MakeCanvas();
        // Siblings are drawn in the order they are added, so calling this before or after the
        // other graphic decides which one lies on top.
        auto addCover = [&] {
            Image* cover = MakeBox("Cover", canvas, {0, 0}, {400, 400})->AddComponent<Image>();
            cover->SetColor(kBlue.WithAlpha(c.coverAlpha));
            cover->SetCornerRadius(c.coverCorner);
        };
        if (c.coverFirst) addCover();
        auto* under = MakeBox("Under", canvas, {0, 0}, c.underSize)->AddComponent<CountingGraphic>();
        if (!c.coverFirst) addCover();
        Renderer r(540, 1080);
        ASSERT_TRUE(r.Render());
        EXPECT_EQ(under->paints, c.paints);
    }
}
