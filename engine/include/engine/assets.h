#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/geometry.h"

namespace engine {

class AssetError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Where pictures come from: a PNG in the asset folder gives its own size; otherwise the
// catalog (one "file width height" line per picture) gives it. A picture the trim table beside
// the catalog (kTrimTable, "file left top" lines) names was cut to its ink: it keeps its catalog
// size, and its PNG covers only the part of it that pictureArea gives. File names are paths
// relative to the asset folder; one that is absolute or has a ".." part throws AssetError.
class Assets {
 public:
  static constexpr const char* kTrimTable = "trimmed.txt";
  // The largest picture the engine takes, on either side; no picture of the game comes near it.
  // A PNG whose header declares more is refused by its header alone, before anything allocates
  // its size: it is sized from the catalog (or the fallback size) as if it were not there.
  static constexpr int kMaxPictureSide = 8192;

  void setAssetDir(std::filesystem::path dir);
  const std::filesystem::path& assetDir() const { return dir_; }
  // Reads a catalog file and the trim table beside it, in full or not at all; throws AssetError
  // naming the file and line on a malformed line, and for a trim the catalog gives no size for. The
  // file name may hold blanks: the last two fields are the size. Lines starting with '#' and blank
  // lines are skipped.
  void loadCatalog(const std::filesystem::path& catalog);
  // Throws AssetError for a size that is not positive.
  void addToCatalog(const std::string& file, Size size);
  // For a program that must go on whatever the asset folder holds: a picture neither source
  // knows, or a PNG whose header is broken, then takes its catalog size or else `size`, instead
  // of throwing. Nothing: throw (the default).
  void setFallbackSize(std::optional<Size> size) { fallback_ = size; }
  // Forgets the asset folder, the catalog and the fallback size.
  void clear();

  // Size of a picture; throws AssetError naming the file when neither source knows it or when
  // its PNG header is broken, unless a fallback size is set, and for a refused PNG that neither
  // the catalog nor the fallback sizes.
  Size pictureSize(const std::string& file) const;
  // The part of a picture its PNG covers, in the picture's own units with y up: the whole of it
  // unless it was trimmed.
  Rect pictureArea(const std::string& file) const;
  // Why the asset folder's PNG of `file` is not to be decoded (its header declares more than
  // kMaxPictureSide on a side), naming the file; nothing for any other picture.
  std::optional<std::string> refusal(const std::string& file) const;
  bool knowsPicture(const std::string& file) const;
  // The full path of an asset file in the asset folder, when it exists there.
  std::optional<std::filesystem::path> find(const std::string& file) const;

 private:
  std::filesystem::path dir_;
  std::map<std::string, Size, std::less<>> catalog_;
  // Where each trimmed picture's PNG starts, from the picture's top-left, in pixels.
  std::map<std::string, Vec2, std::less<>> trims_;
  std::optional<Size> fallback_;
};

Assets& assets();

struct Texture {
  std::string file;
  Size size;
};

// Loaded pictures by file name.
class TextureCache {
 public:
  // Loads through assets() on first use; throws AssetError for an unknown picture.
  const Texture& load(const std::string& file);
  bool contains(const std::string& file) const;
  std::size_t size() const { return textures_.size(); }
  void purge();
  // How many purges there have been, so a renderer can let go of its own textures too.
  std::uint64_t purges() const { return purges_; }

 private:
  std::map<std::string, Texture, std::less<>> textures_;
  std::uint64_t purges_ = 0;
};

struct SpriteFrame {
  std::string name;
  std::string textureFile;
  Rect rect;
};

// Named frames, each a rectangle of a loaded picture.
class SpriteFrameCache {
 public:
  // Replaces a frame of the same name.
  void add(SpriteFrame frame);
  const SpriteFrame* find(const std::string& name) const;
  std::size_t size() const { return frames_.size(); }
  void purge();

 private:
  std::map<std::string, SpriteFrame, std::less<>> frames_;
};

TextureCache& textureCache();
SpriteFrameCache& spriteFrameCache();

}  // namespace engine
