/*
 * Checks where a picture's size comes from when sources disagree: a PNG's own readable header goes
 * first, then the asset catalog, then the fallback size, and without any of them there is an
 * AssetError. The AssetsTest cases write small files into a temporary folder and read them through
 * their own Assets object; a header is enough, so no real image is needed. The CachesTest cases
 * work on the shared asset, texture and sprite frame stores and so empty them before and after a
 * test.
 */
#include "engine/assets.h"

#include "engine/temporary_folder.h"

#include <cstdlib>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

// The stream is a temporary, so the file is flushed and closed when the statement ends and a test
// can read it right after. An existing file is replaced, which lets the loops below reuse one
// name.
void writeFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string bigEndian(std::uint32_t value) {
  return {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
          static_cast<char>(value >> 8), static_cast<char>(value)};
}

// The PNG signature and an IHDR chunk: all a size read looks at. The CRC is left zero.
std::string pngHeader(std::uint32_t width, std::uint32_t height) {
  // Byte offsets, which the broken headers below are cut at: signature 0 to 7, chunk length 8 to
  // 11, "IHDR" 12 to 15, width 16 to 19, height 20 to 23. The 13 is the length of the chunk's
  // data, 4 + 4 + 5. The explicit length matters for the last five bytes, whose zeros would
  // otherwise end the string.
  return std::string("\x89PNG\r\n\x1a\n", 8) + bigEndian(13) + "IHDR" + bigEndian(width) +
         bigEndian(height) + std::string("\x08\x06\x00\x00\x00", 5) + bigEndian(0);
}

// Other exception types pass through and fail the test by themselves. Without an exception the
// failure is recorded and the test goes on with an empty message.
std::string errorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const AssetError& error) {
    return error.what();
  }
  ADD_FAILURE() << "no AssetError thrown";
  return {};
}

bool mentions(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

class AssetsTest : public ::testing::Test {
 protected:
  void SetUp() override { assets_.setAssetDir(dir_.path()); }

  fs::path writeCatalog(const std::string& lines) {
    fs::path catalog = dir_.path() / "catalog.txt";
    writeFile(catalog, lines);
    return catalog;
  }

  TemporaryFolder dir_{"assets_test_"};
  Assets assets_;
};

TEST_F(AssetsTest, PngInTheFolderGivesItsOwnSize) {
  writeFile(dir_.path() / "Btn.png", pngHeader(120, 80));
  writeFile(dir_.path() / "ui" / "Wide.PNG", pngHeader(8192, 1136));
  // A deliberately different size: the 120 x 80 expected below shows that the file's header goes
  // before the catalog.
  assets_.addToCatalog("Btn.png", {1, 1});

  EXPECT_EQ(assets_.pictureSize("Btn.png"), (Size{120, 80}));
  EXPECT_EQ(assets_.pictureSize("ui/Wide.PNG"), (Size{8192, 1136})) << "the largest side taken";
  EXPECT_FALSE(assets_.refusal("ui/Wide.PNG").has_value());
  EXPECT_TRUE(assets_.knowsPicture("ui/Wide.PNG"));
  EXPECT_EQ(assets_.find("ui/Wide.PNG"), dir_.path() / "ui" / "Wide.PNG");
}

TEST_F(AssetsTest, BrokenPngIsAnErrorNamingTheFile) {
  const std::string good = pngHeader(10, 10);
  struct Case {
    const char* name;
    std::string bytes;
  };
  // The faults are made by cutting or replacing bytes of a good header: 20 bytes end after the
  // width, and 0x80000000 is one more than the largest side the PNG format allows, 2^31 - 1.
  const Case cases[] = {
      {"empty", ""},
      {"signature only", good.substr(0, 8)},
      {"cut inside IHDR", good.substr(0, 20)},
      {"bad signature", "\x89PNX" + good.substr(4)},
      {"first chunk not IHDR", good.substr(0, 12) + "IDAT" + good.substr(16)},
      {"wrong IHDR length", good.substr(0, 8) + bigEndian(12) + good.substr(12)},
      {"zero width", pngHeader(0, 10)},
      {"width beyond the format", pngHeader(0x80000000u, 10)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile(dir_.path() / "Broken.png", c.bytes);
    const std::string message = errorOf([&] { assets_.pictureSize("Broken.png"); });
    EXPECT_TRUE(mentions(message, "'Broken.png'")) << message;
  }
}

TEST_F(AssetsTest, APngDeclaringMoreThanTheLimitIsRefusedByItsHeaderAndSizedByTheCatalog) {
  for (const Size declared : {Size{20000, 20000}, Size{8193, 10}, Size{10, 8193}}) {
    const std::string size = std::to_string(static_cast<int>(declared.width)) + "x" +
                             std::to_string(static_cast<int>(declared.height));
    SCOPED_TRACE(size);
    writeFile(dir_.path() / "Huge.png", pngHeader(static_cast<std::uint32_t>(declared.width),
                                                  static_cast<std::uint32_t>(declared.height)));
    const std::optional<std::string> refusal = assets_.refusal("Huge.png");
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(*refusal, "picture Huge.png declares " + size +
                            " in its header, more than the engine's limit of 8192 pixels a side");
    const std::string unsized = errorOf([&] { assets_.pictureSize("Huge.png"); });
    EXPECT_TRUE(mentions(unsized, *refusal)) << unsized;
    EXPECT_TRUE(mentions(unsized, "the asset catalog does not size it")) << unsized;
    assets_.addToCatalog("Huge.png", {640, 1136});
    EXPECT_EQ(assets_.pictureSize("Huge.png"), (Size{640, 1136}));
    // Drops the catalog entry just added; with it left in, the next size would find Huge.png sized
    // and no error would be thrown.
    assets_.clear();
    assets_.setAssetDir(dir_.path());
  }
  // The last file of the loop, 10 x 8193, is still in the folder, so this is a refused picture
  // getting the fallback.
  assets_.setFallbackSize(Size{64, 64});
  EXPECT_EQ(assets_.pictureSize("Huge.png"), (Size{64, 64}));
}

TEST_F(AssetsTest, OtherFilesAndMissingPicturesComeFromTheCatalog) {
  writeFile(dir_.path() / "Photo.jpg", "not read");
  assets_.addToCatalog("Photo.jpg", {30, 40});
  assets_.addToCatalog("Remote.png", {50, 60});
  EXPECT_EQ(assets_.pictureSize("Photo.jpg"), (Size{30, 40}));
  EXPECT_EQ(assets_.pictureSize("Remote.png"), (Size{50, 60}));
  EXPECT_FALSE(assets_.find("Remote.png").has_value());
  EXPECT_THROW(assets_.addToCatalog("Flat.png", {10, 0}), AssetError);
}

TEST_F(AssetsTest, UnknownPictureErrorNamesTheFileAndBothSources) {
  EXPECT_FALSE(assets_.knowsPicture("X.png"));
  EXPECT_EQ(
      errorOf([&] { assets_.pictureSize("X.png"); }),
      "unknown picture 'X.png': not in " + dir_.path().string() + " and not in the asset catalog");
}

TEST_F(AssetsTest, AFallbackSizeStandsInForUnknownAndBrokenPictures) {
  writeFile(dir_.path() / "Broken.png", "not a picture");
  writeFile(dir_.path() / "Listed.png", "not a picture either");
  assets_.addToCatalog("Listed.png", {30, 40});
  assets_.setFallbackSize(Size{64, 64});
  EXPECT_EQ(assets_.pictureSize("Unknown.png"), (Size{64, 64}));
  EXPECT_EQ(assets_.pictureSize("Broken.png"), (Size{64, 64}));
  EXPECT_EQ(assets_.pictureSize("Listed.png"), (Size{30, 40})) << "the catalog knows its size";
  assets_.clear();
  assets_.setAssetDir(dir_.path());
  EXPECT_THROW(assets_.pictureSize("Unknown.png"), AssetError);
}

TEST_F(AssetsTest, CatalogReadsNamesWithBlanksCommentsAndBlankLines) {
  // The last two fields are the size and what stands before them is the name, its inner blanks
  // kept and outer ones dropped: the padded line gives "Padded  name.png" at 7 x 9. Of two lines
  // for one name the later one holds.
  const fs::path catalog = writeCatalog(
      "# pictures shipped elsewhere\n"
      "\n"
      "MS_Play.png 120 80\n"
      "Exit_more game.png 120 80\n"
      "  Padded  name.png\t 7   9  \r\n"
      "   # indented comment\n"
      "MS_Play.png 121 81\n");
  assets_.loadCatalog(catalog);
  EXPECT_EQ(assets_.pictureSize("Exit_more game.png"), (Size{120, 80}));
  EXPECT_EQ(assets_.pictureSize("Padded  name.png"), (Size{7, 9}));
  EXPECT_EQ(assets_.pictureSize("MS_Play.png"), (Size{121, 81}));
  EXPECT_FALSE(assets_.knowsPicture("# pictures shipped elsewhere"));
}

TEST_F(AssetsTest, MalformedCatalogLineIsAnErrorNamingPathAndLine) {
  const char* badLines[] = {
      "Btn.png 120",  "Btn.png 12x 80", "Btn.png 120 8.5", "120 80",
      "Btn.png 0 80", "Btn.png 120 -1", "Btn.png +5 5",    "Btn.png 120 99999999999",
  };
  for (const char* bad : badLines) {
    SCOPED_TRACE(bad);
    Assets assets;
    // The bad line comes third, after a comment and a good entry, so ":3:" shows that comment
    // lines are counted, and Good.png shows whether entries read before the error were kept.
    const fs::path catalog = writeCatalog(std::string("# header\nGood.png 1 2\n") + bad + "\n");
    const std::string message = errorOf([&] { assets.loadCatalog(catalog); });
    EXPECT_TRUE(mentions(message, catalog.string() + ":3:")) << message;
    EXPECT_FALSE(assets.knowsPicture("Good.png")) << "a failed catalog must add nothing";
  }
}

// A picture cut to its ink keeps its catalog size, and its PNG covers the part the trim table
// places; an untrimmed picture covers all of itself.
TEST_F(AssetsTest, TrimmedPictureKeepsItsSizeAndTellsWhereItsPixelsAre) {
  writeFile(dir_.path() / "Cut.png", pngHeader(30, 40));
  writeFile(dir_.path() / "Whole.png", pngHeader(16, 8));
  writeFile(dir_.path() / Assets::kTrimTable, "# a comment\nCut.png 10 20\n");
  assets_.loadCatalog(writeCatalog("Cut.png 100 200\nWhole.png 16 8\n"));

  EXPECT_EQ(assets_.pictureSize("Cut.png"), (Size{100, 200}));
  const Rect cut = assets_.pictureArea("Cut.png");
  // The table counts from the top left corner and the area from the bottom left: y = 200 - 20 - 40
  // = 140.
  EXPECT_EQ(cut.origin, (Vec2{10, 140}));
  EXPECT_EQ(cut.size, (Size{30, 40}));
  EXPECT_EQ(assets_.pictureArea("Whole.png").origin, (Vec2{0, 0}));
  EXPECT_EQ(assets_.pictureArea("Whole.png").size, (Size{16, 8}));
}

TEST_F(AssetsTest, TrimOutsideItsPictureIsAnErrorNamingTheLine) {
  // An offset of 100 in a picture 100 wide leaves no room for pixels; the others are a negative
  // offset, a name the catalog lacks and a missing number.
  for (const char* bad : {"Cut.png 100 0", "Cut.png 0 -1", "Unknown.png 0 0", "Cut.png 5"}) {
    SCOPED_TRACE(bad);
    // No asset folder is set here, so the trim table is found through the catalog's own folder.
    Assets assets;
    writeFile(dir_.path() / Assets::kTrimTable, std::string("Cut.png 1 1\n") + bad + "\n");
    const fs::path catalog = writeCatalog("Cut.png 100 200\n");
    const std::string message = errorOf([&] { assets.loadCatalog(catalog); });
    EXPECT_TRUE(mentions(message, (dir_.path() / Assets::kTrimTable).string() + ":2:")) << message;
    EXPECT_FALSE(assets.knowsPicture("Cut.png")) << "a failed catalog must add nothing";
  }
}

TEST_F(AssetsTest, MissingCatalogIsAnErrorNamingIt) {
  const fs::path missing = dir_.path() / "none.txt";
  EXPECT_TRUE(mentions(errorOf([&] { assets_.loadCatalog(missing); }), missing.string()));
}

TEST_F(AssetsTest, NamesThatLeaveTheFolderAreRejected) {
  writeFile(dir_.path() / "inside" / "Btn.png", pngHeader(1, 1));
  // The third name would end up inside the folder, yet it is refused as well. A refusal is an
  // exception, unlike a file that is merely absent, for which find() returns nothing.
  for (const char* name :
       {"../secret.png", "inside/../../secret.png", "inside/../Btn.png", "/etc/passwd"}) {
    SCOPED_TRACE(name);
    EXPECT_THROW(assets_.find(name), AssetError);
    EXPECT_TRUE(mentions(errorOf([&] { assets_.pictureSize(name); }), name));
  }
}

class CachesTest : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }
  static void reset() {
    assets().clear();
    textureCache().purge();
    spriteFrameCache().purge();
  }
};

TEST_F(CachesTest, TextureCacheKeepsLoadedPicturesUntilPurged) {
  assets().addToCatalog("LS_Card.png", {200, 300});
  const Texture& card = textureCache().load("LS_Card.png");
  EXPECT_EQ(card.file, "LS_Card.png");
  EXPECT_EQ(card.size, (Size{200, 300}));

  // With the catalog emptied a second read would fail, so the load below can succeed only from the
  // cache; the equal address shows it is the same object.
  assets().clear();
  EXPECT_EQ(&textureCache().load("LS_Card.png"), &card) << "a loaded picture is not read again";
  EXPECT_EQ(textureCache().size(), 1u);

  textureCache().purge();
  EXPECT_FALSE(textureCache().contains("LS_Card.png"));
  EXPECT_THROW(textureCache().load("LS_Card.png"), AssetError);
  EXPECT_EQ(textureCache().size(), 0u) << "an unknown picture is not cached";
}

TEST_F(CachesTest, SpriteFrameCacheFindsReplacesAndPurges) {
  spriteFrameCache().add({"walk_1", "Walk.png", {{0, 0}, {32, 32}}});
  spriteFrameCache().add({"walk_2", "Walk.png", {{32, 0}, {32, 32}}});
  // Same name as the first frame with another rect: it replaces that one, so the size stays 2.
  spriteFrameCache().add({"walk_1", "Walk.png", {{0, 32}, {32, 32}}});

  EXPECT_EQ(spriteFrameCache().size(), 2u);
  const SpriteFrame* frame = spriteFrameCache().find("walk_1");
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->rect, (Rect{{0, 32}, {32, 32}}));
  EXPECT_EQ(spriteFrameCache().find("walk_3"), nullptr);

  spriteFrameCache().purge();
  EXPECT_EQ(spriteFrameCache().find("walk_2"), nullptr);
}

}  // namespace
}  // namespace engine
