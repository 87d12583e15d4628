#include "engine/assets.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <string_view>
#include <utility>

namespace engine {

namespace fs = std::filesystem;

namespace {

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
  line = trim(line);
  const std::size_t blank = line.find_last_of(kBlanks);
  const std::string_view field = blank == std::string_view::npos ? line : line.substr(blank + 1);
  line = blank == std::string_view::npos ? std::string_view{} : line.substr(0, blank);
  return field;
}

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

bool hasPngExtension(const fs::path& path) {
  std::string extension = path.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".png";
}

// Asset names are relative to the asset folder and may not climb out of it.
fs::path relativeAssetPath(const std::string& file) {
  const fs::path path(file);
  if (path.has_root_path()) {
    throw AssetError("asset name '" + file + "' is absolute; asset names are relative");
  }
  if (std::any_of(path.begin(), path.end(), [](const fs::path& part) { return part == ".."; })) {
    throw AssetError("asset name '" + file + "' leaves the asset folder");
  }
  return path;
}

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
  if (in.gcount() != static_cast<std::streamsize>(header.size())) {
    throw broken("shorter than a PNG header");
  }
  constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (!std::equal(kSignature.begin(), kSignature.end(), header.begin())) {
    throw broken("no PNG signature");
  }
  constexpr std::array<std::uint8_t, 4> kIhdr = {'I', 'H', 'D', 'R'};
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

void Assets::loadCatalog(const fs::path& catalog) {
  std::ifstream in(catalog);
  if (!in) {
    throw AssetError("cannot open asset catalog '" + catalog.string() + "'");
  }
  std::map<std::string, Size, std::less<>> entries;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    const std::string_view content = trim(line);
    if (content.empty() || content.front() == '#') {
      continue;
    }
    const std::string where = catalog.string() + ":" + std::to_string(number) + ": ";
    std::string_view rest = content;
    const std::optional<int> height = parseWhole(takeLastField(rest));
    const std::optional<int> width = parseWhole(takeLastField(rest));
    const std::string_view name = trim(rest);
    if (name.empty() || !width || !height) {
      throw AssetError(where + "expected 'FILE WIDTH HEIGHT', got '" + std::string(content) + "'");
    }
    if (*width <= 0 || *height <= 0) {
      throw AssetError(where + "size of '" + std::string(name) + "' must be positive, got " +
                       sizeText(*width, *height));
    }
    entries.insert_or_assign(std::string(name),
                             Size{static_cast<float>(*width), static_cast<float>(*height)});
  }
  if (in.bad()) {
    throw AssetError("cannot read asset catalog '" + catalog.string() + "'");
  }
  for (auto& [name, size] : entries) {
    catalog_.insert_or_assign(name, size);
  }
}

void Assets::addToCatalog(const std::string& file, Size size) {
  if (!(size.width > 0 && size.height > 0)) {
    throw AssetError("catalog size of '" + file + "' must be positive");
  }
  catalog_.insert_or_assign(file, size);
}

void Assets::clear() {
  dir_.clear();
  catalog_.clear();
  fallback_.reset();
}

Size Assets::pictureSize(const std::string& file) const {
  if (const std::optional<fs::path> png = pngInFolder(*this, file)) {
    try {
      return readPngSize(*png, file);
    } catch (const AssetError&) {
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
  const std::string folder = dir_.empty() ? "no asset folder set" : "not in " + dir_.string();
  throw AssetError("unknown picture '" + file + "': " + folder + " and not in the asset catalog");
}

bool Assets::knowsPicture(const std::string& file) const {
  return pngInFolder(*this, file).has_value() || catalog_.contains(file);
}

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
}

void SpriteFrameCache::add(SpriteFrame frame) {
  std::string name = frame.name;
  frames_.insert_or_assign(std::move(name), std::move(frame));
}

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
