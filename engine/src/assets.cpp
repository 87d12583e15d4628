/*
 * Works out how large a picture is and where its pixels lie, and caches textures and sprite
 * frames. Assets draws on PNG headers in the asset folder, on a text catalog with an optional trim
 * table, and on a fallback size. On a miss, TextureCache::load() asks the shared assets() for the
 * size and keeps it, so later changes to the folder or catalog do not reach a cached texture
 * before purge(). A name in trims_ must also be in catalog_: loadCatalog() and clear() keep this
 * true and pictureSize() relies on it.
 */
#include "engine/assets.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string_view>
#include <utility>

namespace engine {

namespace fs = std::filesystem;

namespace {

// '\n' is absent because getline has already removed it; '\r' lets tables with Windows line ends
// parse.
constexpr std::string_view kBlanks = " \t\r\f\v";

std::string_view trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// Splits the last blank-separated field off `line`.
std::string_view takeLastField(std::string_view& line) {
  // Trimming first keeps a trailing blank from yielding an empty field. From "big hero.png 64 32"
  // the first call returns "32" and leaves "big hero.png 64"; a single word is taken whole and
  // leaves nothing.
  line = trim(line);
  const std::size_t blank = line.find_last_of(kBlanks);
  const std::string_view field = blank == std::string_view::npos ? line : line.substr(blank + 1);
  line = blank == std::string_view::npos ? std::string_view{} : line.substr(0, blank);
  return field;
}

// The whole field must be a number that fits an int, so "12px", "1.5", an empty field and an
// overflow give nullopt. A minus sign is accepted, which leaves the range to the caller.
std::optional<int> parseWhole(std::string_view field) {
  int value = 0;
  const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
  if (error != std::errc{} || end != field.data() + field.size()) {
    return std::nullopt;
  }
  return value;
}

std::string sizeText(int width, int height) {
  return std::to_string(width) + "x" + std::to_string(height);
}

// Ignores case, so "A.PNG" counts. The lambda takes unsigned char because tolower is undefined for
// negative char values.
bool hasPngExtension(const fs::path& path) {
  std::string extension = path.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".png";
}

// Asset names are relative to the asset folder and may not climb out of it.
fs::path relativeAssetPath(const std::string& file) {
  fs::path path(file);
  // An absolute path on the right of `dir_ / relative` in find() would replace the folder instead
  // of extending it.
  if (path.has_root_path()) {
    throw AssetError("asset name '" + file + "' is absolute; asset names are relative");
  }
  // Compares whole path parts: "a/../b.png" is refused, while "a..b.png" is an ordinary name.
  if (std::any_of(path.begin(), path.end(), [](const fs::path& part) { return part == ".."; })) {
    throw AssetError("asset name '" + file + "' leaves the asset folder");
  }
  return path;
}

// PNG stores the high byte first, so 00 00 01 00 reads as 256. Each byte is widened before its
// shift to keep the arithmetic unsigned. `at` may be 29 at most.
std::uint32_t bigEndian32(const std::array<std::uint8_t, 33>& bytes, std::size_t at) {
  return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 |
         std::uint32_t{bytes[at + 2]} << 8 | std::uint32_t{bytes[at + 3]};
}

// Width and height from the IHDR chunk that must follow the PNG signature.
Size readPngSize(const fs::path& path, const std::string& file) {
  const auto broken = [&](const std::string& reason) {
    return AssetError("broken picture '" + file + "' (" + path.string() + "): " + reason);
  };
  // Signature (8), chunk length and type (8), IHDR data (13), CRC (4).
  std::array<std::uint8_t, 33> header{};
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    throw broken("cannot be opened");
  }
  in.read(reinterpret_cast<char*>(header.data()), static_cast<std::streamsize>(header.size()));
  // A short file leaves the rest of the array at zero, and this check keeps those zeros from being
  // read as header data.
  if (in.gcount() != static_cast<std::streamsize>(header.size())) {
    throw broken("shorter than a PNG header");
  }
  constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (!std::equal(kSignature.begin(), kSignature.end(), header.begin())) {
    throw broken("no PNG signature");
  }
  constexpr std::array<std::uint8_t, 4> kIhdr = {'I', 'H', 'D', 'R'};
  // The chunk length lies at offset 8 and its type at 12; width and height follow at 16 and 20.
  // The CRC is read but not compared.
  if (bigEndian32(header, 8) != 13 ||
      !std::equal(kIhdr.begin(), kIhdr.end(), header.begin() + 12)) {
    throw broken("the first chunk is not an IHDR chunk");
  }
  const std::uint32_t width = bigEndian32(header, 16);
  const std::uint32_t height = bigEndian32(header, 20);
  constexpr std::uint32_t kMaxDimension = 0x7FFFFFFF;
  if (width == 0 || height == 0 || width > kMaxDimension || height > kMaxDimension) {
    throw broken("invalid size " + std::to_string(width) + "x" + std::to_string(height));
  }
  return {static_cast<float>(width), static_cast<float>(height)};
}

bool isWithinLimit(Size size) {
  return size.width <= Assets::kMaxPictureSide && size.height <= Assets::kMaxPictureSide;
}

std::string oversizeMessage(const std::string& file, Size size) {
  return "picture " + file + " declares " +
         sizeText(static_cast<int>(size.width), static_cast<int>(size.height)) +
         " in its header, more than the engine's limit of " +
         std::to_string(Assets::kMaxPictureSide) + " pixels a side";
}

// A file without the .png extension counts as absent here, so its size has to come from the
// catalog or the fallback.
std::optional<fs::path> pngInFolder(const Assets& assets, const std::string& file) {
  std::optional<fs::path> path = assets.find(file);
  if (!path || !hasPngExtension(*path)) {
    return std::nullopt;
  }
  return path;
}

}  // namespace

void Assets::setAssetDir(fs::path dir) {
  dir_ = std::move(dir);
}

namespace {

// The 'NAME A B' lines of a file, where the name may hold blanks and A, B are whole numbers;
// throws AssetError naming the file and line of a malformed line, or of one for which `problem`
// tells what is wrong with its numbers.
using NamedPairs = std::map<std::string, std::pair<int, int>, std::less<>>;
NamedPairs readNamedPairs(const fs::path& path, std::string_view form,
                          const std::function<std::string(std::string_view, int, int)>& problem) {
  std::ifstream in(path);
  if (!in) {
    throw AssetError("cannot open '" + path.string() + "'");
  }
  NamedPairs entries;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    const std::string_view content = trim(line);
    if (content.empty() || content.front() == '#') {
      continue;
    }
    std::string_view rest = content;
    // The numbers are taken from the end because the name may hold blanks, so the second number
    // comes off first.
    const std::optional<int> second = parseWhole(takeLastField(rest));
    const std::optional<int> first = parseWhole(takeLastField(rest));
    const std::string_view name = trim(rest);
    const std::string where = path.string() + ":" + std::to_string(number) + ": ";
    if (name.empty() || !first || !second) {
      throw AssetError(where + "expected '" + std::string(form) + "', got '" +
                       std::string(content) + "'");
    }
    if (const std::string wrong = problem(name, *first, *second); !wrong.empty()) {
      throw AssetError(where + wrong);
    }
    // A name listed twice keeps its later pair.
    entries.insert_or_assign(std::string(name), std::pair{*first, *second});
  }
  // getline stops in the same way at the end of the file and on a read error; bad() tells them
  // apart, so a half-read table is not taken as complete.
  if (in.bad()) {
    throw AssetError("cannot read '" + path.string() + "'");
  }
  return entries;
}

}  // namespace

// Reads and checks both tables before storing anything, so a malformed line leaves the existing
// entries as they were. New entries are merged in: a known name gets its new value and other names
// stay.
void Assets::loadCatalog(const fs::path& catalog) {
  if (!fs::exists(catalog)) {
    throw AssetError("cannot open asset catalog '" + catalog.string() + "'");
  }
  const NamedPairs entries =
      readNamedPairs(catalog, "FILE WIDTH HEIGHT", [](std::string_view name, int w, int h) {
        return w > 0 && h > 0
                   ? std::string()
                   : "size of '" + std::string(name) + "' must be positive, got " + sizeText(w, h);
      });
  NamedPairs trims;
  if (const fs::path table = catalog.parent_path() / kTrimTable; fs::exists(table)) {
    // The check uses the catalog just read, not catalog_, so a trim needs its size in the same
    // catalog file. For a picture of 100 by 80, left may be 0 to 99 and top 0 to 79.
    trims = readNamedPairs(table, "FILE LEFT TOP", [&](std::string_view name, int left, int top) {
      const auto size = entries.find(name);
      return size != entries.end() && left >= 0 && top >= 0 && left < size->second.first &&
                     top < size->second.second
                 ? std::string()
                 : "'" + std::string(name) + "' needs a place inside the size the catalog gives";
    });
  }
  for (const auto& [name, size] : entries) {
    catalog_.insert_or_assign(
        name, Size{static_cast<float>(size.first), static_cast<float>(size.second)});
  }
  for (const auto& [name, at] : trims) {
    trims_.insert_or_assign(name,
                            Vec2{static_cast<float>(at.first), static_cast<float>(at.second)});
  }
}

void Assets::addToCatalog(const std::string& file, Size size) {
  // Written as a negated test so that NaN is refused as well.
  if (!(size.width > 0 && size.height > 0)) {
    throw AssetError("catalog size of '" + file + "' must be positive");
  }
  catalog_.insert_or_assign(file, size);
}

void Assets::clear() {
  dir_.clear();
  catalog_.clear();
  trims_.clear();
  fallback_.reset();
}

// A trimmed picture reports its catalog size, as its PNG holds just the part left after trimming.
// Otherwise a PNG within the limit comes first, then the catalog, then the fallback. An oversized
// PNG is remembered in `refused` so that the final error can name the real cause.
Size Assets::pictureSize(const std::string& file) const {
  if (trims_.contains(file)) {
    return catalog_.find(file)->second;
  }
  std::optional<Size> refused;
  if (const std::optional<fs::path> png = pngInFolder(*this, file)) {
    try {
      const Size size = readPngSize(*png, file);
      if (isWithinLimit(size)) {
        return size;
      }
      refused = size;
    } catch (const AssetError&) {
      // With a fallback set, a broken PNG is passed over and the catalog or the fallback answers.
      // Without one the error goes to the caller, even if the catalog lists the file.
      if (!fallback_) {
        throw;
      }
    }
  }
  if (const auto entry = catalog_.find(file); entry != catalog_.end()) {
    return entry->second;
  }
  if (fallback_) {
    return *fallback_;
  }
  if (refused) {
    throw AssetError(oversizeMessage(file, *refused) + ", and the asset catalog does not size it");
  }
  const std::string folder = dir_.empty() ? "no asset folder set" : "not in " + dir_.string();
  throw AssetError("unknown picture '" + file + "': " + folder + " and not in the asset catalog");
}

// The trim's top is counted from the upper edge but the Rect starts at the lower one, hence the
// subtraction. A size of 100 by 80, left 10, top 5 and a PNG of 60 by 40 give y = 80 - 5 - 40 =
// 35. A picture without a trim or a PNG fills its whole size.
Rect Assets::pictureArea(const std::string& file) const {
  const Size size = pictureSize(file);
  const auto trimmed = trims_.find(file);
  const std::optional<fs::path> png = pngInFolder(*this, file);
  if (trimmed == trims_.end() || !png) {
    return {{0, 0}, size};
  }
  const Size pixels = readPngSize(*png, file);
  return {{trimmed->second.x, size.height - trimmed->second.y - pixels.height}, pixels};
}

// Gives a message just for a PNG whose readable header exceeds the limit. A missing or broken file
// gives nullopt too, so nullopt does not mean that the picture can be used.
std::optional<std::string> Assets::refusal(const std::string& file) const {
  const std::optional<fs::path> png = pngInFolder(*this, file);
  if (!png) {
    return std::nullopt;
  }
  try {
    if (const Size size = readPngSize(*png, file); !isWithinLimit(size)) {
      return oversizeMessage(file, size);
    }
  } catch (const AssetError&) {
    // A broken header is the decoder's to report.
  }
  return std::nullopt;
}

// Tests presence alone: no header is read and the fallback does not count, so pictureSize() can
// still answer for a name that is unknown here.
bool Assets::knowsPicture(const std::string& file) const {
  return pngInFolder(*this, file).has_value() || catalog_.contains(file);
}

// The name is checked before dir_, so a bad name throws even when no folder is set. The error_code
// overload turns file system errors into "not found".
std::optional<fs::path> Assets::find(const std::string& file) const {
  const fs::path relative = relativeAssetPath(file);
  if (dir_.empty()) {
    return std::nullopt;
  }
  fs::path full = dir_ / relative;
  std::error_code error;
  if (!fs::is_regular_file(full, error)) {
    return std::nullopt;
  }
  return full;
}

Assets& assets() {
  static Assets instance;
  return instance;
}

// pictureSize() may throw; as it runs before the insertion, a failed load leaves no entry and the
// next call tries again. The returned reference points into the cache and ends with purge().
const Texture& TextureCache::load(const std::string& file) {
  if (const auto loaded = textures_.find(file); loaded != textures_.end()) {
    return loaded->second;
  }
  const Size size = assets().pictureSize(file);
  return textures_.emplace(file, Texture{file, size}).first->second;
}

bool TextureCache::contains(const std::string& file) const {
  return textures_.contains(file);
}

void TextureCache::purge() {
  textures_.clear();
  ++purges_;
}

// The key is a separate copy because the frame, with its name, is moved in the same call. A frame
// of the same name is replaced.
void SpriteFrameCache::add(SpriteFrame frame) {
  std::string name = frame.name;
  frames_.insert_or_assign(std::move(name), std::move(frame));
}

// The pointer leads into the cache: purge() invalidates it, and add() with the same name
// overwrites what it points to.
const SpriteFrame* SpriteFrameCache::find(const std::string& name) const {
  const auto frame = frames_.find(name);
  return frame == frames_.end() ? nullptr : &frame->second;
}

void SpriteFrameCache::purge() {
  frames_.clear();
}

TextureCache& textureCache() {
  static TextureCache cache;
  return cache;
}

SpriteFrameCache& spriteFrameCache() {
  static SpriteFrameCache cache;
  return cache;
}

}  // namespace engine
