#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/geometry.h"
#include "render/sdl.h"

namespace render {

// Problems with assets, each told once: a program that draws sixty frames a second would
// otherwise repeat the same line sixty times.
class Reports {
 public:
  explicit Reports(std::ostream& out) : out_(out) {}
  void once(const std::string& message);

 private:
  std::ostream& out_;
  std::set<std::string, std::less<>> told_;
};

// TrueType fonts by the file names the game gives, at pixel sizes. The asset folder's font map
// (kFontMap) may name the file drawn for a name; a font found in the asset folder is used as it
// is; any other falls back to DejaVu (its bold face for a name that asks for bold).
class Fonts {
 public:
  static constexpr const char* kDefaultFallbackDir = "/usr/share/fonts/truetype/dejavu";
  static constexpr std::string_view kFontMap = "fonts.txt";

  explicit Fonts(Reports& reports, std::filesystem::path fallbackDir = kDefaultFallbackDir);
  // Null when neither the named font nor the fallback opens; that is reported once.
  TTF_Font* get(const std::string& file, int pixelSize);

 private:
  std::filesystem::path pathFor(const std::string& file) const;

  Reports& reports_;
  std::filesystem::path fallbackDir_;
  std::map<std::pair<std::string, int>, FontPtr> fonts_;
};

struct Picture {
  SDL_Texture* texture = nullptr;
  int width = 0;
  int height = 0;
  bool placeholder = false;
  // The part of the picture's node the texture covers, in the node's units with y up: all of it
  // unless the picture was trimmed to its ink (engine::Assets::pictureArea).
  engine::Rect area;
  // The part of the texture that holds the picture's pixels, in texture units (v down): all of
  // it unless the picture is drawn from a shared page.
  SDL_FRect source{0, 0, 1, 1};
};

// Pictures by file name as textures of one renderer. A PNG in the asset folder is drawn as it
// is; any other picture as a placeholder of its catalog size: a flat colour of its own, a thin
// border and its file name. A picture neither knows, a PNG that does not load, or one whose
// header declares more than the engine takes (refused unread), is reported once and drawn as a
// placeholder (of kDefaultSize when its size is unknown too).
//
// A picture the asset folder's atlas index (kAtlasIndex, lines "FILE PAGE LEFT TOP WIDTH HEIGHT")
// names is drawn from that page, shared by the pictures of one screen, so a run of them is drawn
// in one call; a page that does not load is reported once and its pictures drawn from their own
// PNGs. A picture the level index (kLevelIndex, lines "FILE LEVEL WIDTH HEIGHT") names has
// smaller renderings, level N of NAME.png in NAME@N.png (or on a page), each covering the
// picture's whole area: a picture shown small is drawn from the smallest level at least as large
// as it shows. SDL's software renderer faults on mirrored and turned parts of a texture, so it
// draws every picture from its own PNG, whole, unless told otherwise.
class Pictures {
 public:
  static constexpr int kDefaultSize = 64;
  static constexpr std::string_view kAtlasIndex = "atlases.txt";
  static constexpr std::string_view kLevelIndex = "levels.txt";

  Pictures(SDL_Renderer* renderer, Fonts& fonts, Reports& reports);
  // Draws from the pages and the levels, or every picture from its own PNG whole; lets go of
  // every picture loaded when it changes.
  void useAtlases(bool use);
  bool usesAtlases() const { return useAtlases_; }
  // The picture, loaded if need be; it stays loaded at least until the next endFrame().
  const Picture& get(const std::string& file);
  // The picture as drawn `pixelsPerUnit` output pixels to a unit of its node along the node's x
  // and y: its smallest level no smaller than that on either side, so no texel is enlarged, or
  // the picture itself. A level that does not load is reported once and no longer chosen.
  const Picture& get(const std::string& file, engine::Vec2 pixelsPerUnit);
  // The memory of the loaded pictures' textures, 4 bytes a pixel.
  std::size_t bytes() const { return bytes_; }
  // Pictures not drawn in the frame that ends are let go when the engine has purged its
  // texture cache since the last frame (its scenes have left the stack), and the least
  // recently drawn ones while the pictures hold more than the budget (0: none).
  void setBudget(std::size_t bytes) { budget_ = bytes; }
  void endFrame();
  // The flat colour of a placeholder, the same for a name on every run.
  static SDL_Color placeholderColor(std::string_view file);

 private:
  // A picture's own texture, or a page's.
  struct Held {
    TexturePtr texture;
    std::size_t bytes = 0;
    std::uint64_t lastFrame = 0;
  };
  // A PNG loaded: a picture's own or one of its levels.
  struct Entry {
    Held own;                // no texture when drawn from a page
    std::string page;        // the page's name, or empty
    Held* onPage = nullptr;  // that page, which outlives its entries
    Picture picture;
  };
  struct Placement {
    std::string page;
    SDL_Rect rect{};
  };
  struct Level {
    std::string file;
    int width = 0;
    int height = 0;
  };
  // A picture's levels, largest first, and the part of its node they cover.
  struct Ladder {
    std::vector<Level> levels;
    std::optional<engine::Rect> area;
  };

  Held upload(SurfacePtr surface, const std::string& file);
  // The PNG drawn from its page, loaded if need be, covering `area` of its node (the area of the
  // picture `file` names when there is none); nothing when the index does not place it or its
  // page does not load.
  std::optional<Picture> fromPage(const std::string& file, Entry& entry,
                                  const std::optional<engine::Rect>& area);
  // The loaded entry of a PNG, touched for this frame, or null.
  const Entry* loaded(const std::string& file);
  const Picture& level(const Level& level, const std::string& of, const engine::Rect& area);
  void readIndexes();
  void readAtlasIndex();
  void readLevelIndex();
  void releasePage(const std::string& page);
  SurfacePtr load(const std::string& file, bool& placeholder);
  SurfacePtr placeholder(const std::string& file, bool tellUnknown);

  SDL_Renderer* renderer_;
  Fonts& fonts_;
  Reports& reports_;
  std::unordered_map<std::string, Entry> entries_;
  std::unordered_map<std::string, Held> pages_;
  std::unordered_map<std::string, Placement> index_;
  std::unordered_map<std::string, Ladder> ladders_;
  std::optional<std::filesystem::path> indexedDir_;
  bool useAtlases_;
  std::size_t bytes_ = 0;
  std::size_t budget_ = 0;
  std::uint64_t frame_ = 1;
  std::uint64_t purgesSeen_ = 0;
};

}  // namespace render
