/*
 * Checks what a caller gets when a picture or font cannot be loaded: a placeholder picture, or a
 * null font, with any report written to a string stream. The fixture fills a temporary folder and
 * the shared asset catalog before each picture test, and told_ collects the messages to compare.
 * The colour and font tests work without the fixture.
 */
#include "render/resources.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/assets.h"
#include "engine/temporary_folder.h"
#include "render/screenshot.h"

namespace render {
namespace {

class PicturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The asset registry outlives a test, so it is emptied here and in TearDown to keep entries
    // from leaking into the next.
    engine::assets().clear();
    engine::assets().setAssetDir(folder_.path());
    engine::assets().addToCatalog("Catalogued.png", {120, 40});
    // This one has a file but no catalog entry, so its placeholder is expected 64 wide.
    std::ofstream(folder_ / "Broken.png") << "not a picture at all";
    // A header that declares 20000x20000 pixels, with no pixels after it.
    std::ofstream(folder_ / "Huge.png", std::ios::binary) << std::string(
        "\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x4e\x20\0\0\x4e\x20\x08\x06\0\0\0\0\0\0\0", 33);
    engine::assets().addToCatalog("Huge.png", {200, 100});
  }
  void TearDown() override { engine::assets().clear(); }

  // Order matters: members are built top to bottom and destroyed in reverse, so the renderer goes
  // before its surface, and pictures_ before the renderer, fonts and reports it was given.
  engine::TemporaryFolder folder_{"pictures-"};
  SdlLibraries sdl_{0};
  SurfacePtr surface_ = makeSurface(4, 4);
  RendererPtr renderer_{SDL_CreateSoftwareRenderer(surface_.get())};
  std::ostringstream told_;
  Reports reports_{told_};
  Fonts fonts_{reports_};
  Pictures pictures_{renderer_.get(), fonts_, reports_};
};

TEST_F(PicturesTest, DrawsAPictureWithoutArtAsAPlaceholderOfItsCatalogSize) {
  const Picture& picture = pictures_.get("Catalogued.png");
  EXPECT_TRUE(picture.placeholder);
  EXPECT_EQ(picture.width, 120);
  EXPECT_EQ(picture.height, 40);
  EXPECT_EQ(told_.str(), "") << "a picture without art is the normal case";
}

TEST_F(PicturesTest, ReportsAnUnknownDamagedOrOversizedPictureOnceAndDrawsAPlaceholder) {
  struct Case {
    const char* file;
    const char* told;
    int size;
  };
  for (const Case& c : {Case{"Nowhere.png", "picture Nowhere.png is unknown", 64},
                        Case{"Broken.png", "picture Broken.png is damaged", 64},
                        Case{"Huge.png",
                             "picture Huge.png declares 20000x20000 in its header, more than the "
                             "engine's limit of 8192 pixels a side; it is drawn as a placeholder",
                             200}}) {
    told_.str("");
    const Picture& first = pictures_.get(c.file);
    pictures_.get(c.file);
    EXPECT_TRUE(first.placeholder) << c.file;
    EXPECT_EQ(first.width, c.size) << c.file;
    const std::string told = told_.str();
    EXPECT_NE(told.find(c.told), std::string::npos) << told;
    // A single message has its first newline at the very end; a repeat would put it earlier. Empty
    // text would pass too, as both sides become npos, so the check above must find the message
    // first.
    EXPECT_EQ(told.find('\n'), told.size() - 1) << "told more than once: " << told;
  }
}

TEST(PlaceholderColourTest, IsTheNamesOwnOnEveryRun) {
  const SDL_Color a = Pictures::placeholderColor("MS_Play.png");
  const SDL_Color again = Pictures::placeholderColor("MS_Play.png");
  const SDL_Color b = Pictures::placeholderColor("MS_Play2.png");
  EXPECT_EQ(std::tie(a.r, a.g, a.b), std::tie(again.r, again.g, again.b));
  EXPECT_NE(std::tie(a.r, a.g, a.b), std::tie(b.r, b.g, b.b));
}

TEST(FontsTest, FallsBackToDejaVuAndReportsAFontThatCannotOpen) {
  SdlLibraries sdl(0);
  std::ostringstream told;
  Reports reports(told);
  Fonts fonts(reports);
  EXPECT_NE(fonts.get("ARCO for OSX.ttf", 20), nullptr);
  EXPECT_EQ(told.str(), "");
  // Writes to the same stream as the first Fonts, so the check for empty text has to come before
  // this.
  Fonts nowhere(reports, "/no/such/fonts");
  EXPECT_EQ(nowhere.get("ARCO for OSX.ttf", 20), nullptr);
  EXPECT_NE(told.str().find("font ARCO for OSX.ttf cannot be drawn"), std::string::npos);
}

}  // namespace
}  // namespace render
