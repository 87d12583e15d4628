/*
 * Finds, loads and caches the fonts and pictures drawn through SDL, with a fallback font or a
 * coloured placeholder for what cannot be loaded. A picture request goes first to the entries
 * already held, then, when atlases are in use, to a smaller level or a shared atlas page, and last
 * to the picture's own PNG. Uploaded textures are counted in bytes_ and stamped with frame_, and
 * endFrame uses both to decide what to drop. It has to run once a frame, after the drawing,
 * because it also advances frame_.
 */
#include "render/resources.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <fstream>
#include <optional>
#include <tuple>
#include <vector>

#include "engine/assets.h"

namespace render {

void Reports::once(const std::string& message) {
  if (told_.insert(message).second) {
    out_ << message << '\n';
  }
}

// --- Fonts ---

Fonts::Fonts(Reports& reports, std::filesystem::path fallbackDir)
    : reports_(reports), fallbackDir_(std::move(fallbackDir)) {}

namespace {

// Strips blanks, tabs and carriage returns at both ends, so files with CRLF line ends read the
// same; text made of nothing else gives an empty string.
std::string trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) {
    return {};
  }
  const auto last = text.find_last_not_of(" \t\r");
  return std::string(text.substr(first, last - first + 1));
}

// The font file the asset folder's map gives for a name, relative to the folder. The map holds
// lines "NAME = FILE"; '#' starts a comment line.
std::optional<std::string> mappedFont(const std::string& file) {
  const auto map = engine::assets().find(std::string(Fonts::kFontMap));
  if (!map) {
    return std::nullopt;
  }
  std::ifstream in(*map);
  std::string line;
  while (std::getline(in, line)) {
    const auto equals = line.find('=');
    if (line.starts_with('#') || equals == std::string::npos) {
      continue;
    }
    if (trimmed(std::string_view(line).substr(0, equals)) == file) {
      return trimmed(std::string_view(line).substr(equals + 1));
    }
  }
  return std::nullopt;
}

}  // namespace

std::filesystem::path Fonts::pathFor(const std::string& file) const {
  try {
    const std::string drawn = mappedFont(file).value_or(file);
    if (auto found = engine::assets().find(drawn)) {
      return *found;
    }
    if (drawn != file) {
      reports_.once("font " + file + " is mapped to " + drawn + ", which the asset folder lacks");
    }
  } catch (const engine::AssetError& error) {
    // A name the asset folder refuses (absolute, or with "..") falls back like a missing one.
    reports_.once(error.what());
  }
  // The weight is read from the name asked for, not the mapped one: "Title-BOLD.ttf" gives
  // DejaVuSans-Bold.ttf even when it was its mapped file that was absent.
  std::string lower = file;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const bool bold = lower.find("bold") != std::string::npos;
  return fallbackDir_ / (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
}

TTF_Font* Fonts::get(const std::string& file, int pixelSize) {
  // Sizes of 0 and below share the entry for size 1.
  const auto key = std::pair{file, std::max(pixelSize, 1)};
  if (auto it = fonts_.find(key); it != fonts_.end()) {
    return it->second.get();
  }
  const std::filesystem::path path = pathFor(file);
  FontPtr font(TTF_OpenFont(path.c_str(), key.second));
  if (!font) {
    reports_.once("font " + file + " cannot be drawn: " + path.string() + " does not open");
  }
  // A font that did not open is stored as a null pointer, so later calls return null at once
  // without trying the file again. The cache owns the font; callers must not close it.
  return fonts_.emplace(key, std::move(font)).first->second.get();
}

// --- Pictures ---

namespace {

std::uint32_t nameHash(std::string_view text) {
  std::uint32_t hash = 2166136261u;  // FNV-1a
  for (const char c : text) {
    hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  }
  return hash;
}

}  // namespace

SDL_Color Pictures::placeholderColor(std::string_view file) {
  const std::uint32_t hash = nameHash(file);
  // Mid tones, so the border and the name stay readable on every one.
  const auto channel = [hash](int shift) {
    // Maps a hash byte to 70..210: 0 gives 70, 128 gives 140 and 255 gives 210.
    return static_cast<Uint8>(70 + ((hash >> shift) & 0xff) * 140 / 255);
  };
  return {channel(0), channel(8), channel(16), 255};
}

Pictures::Pictures(SDL_Renderer* renderer, Fonts& fonts, Reports& reports)
    : renderer_(renderer), fonts_(fonts), reports_(reports), useAtlases_(isAccelerated(renderer)) {}

void Pictures::useAtlases(bool use) {
  if (use != useAtlases_) {
    // Cached entries were chosen under the other setting, so all of them go, and with them the
    // Picture references and texture pointers handed out before.
    entries_.clear();
    pages_.clear();
    bytes_ = 0;
    useAtlases_ = use;
  }
}

Pictures::Held Pictures::upload(SurfacePtr surface, const std::string& file) {
  // In the renderers' own layout, a texture is copied as it is; in a PNG's (RGBA, or RGB without
  // alpha), SDL's software renderer converts every pixel of every draw.
  if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
    // A failed conversion is no error: the surface is then uploaded in the layout it has.
    if (SurfacePtr converted{
            SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0)}) {
      surface = std::move(converted);
    }
  }
  TexturePtr texture(SDL_CreateTextureFromSurface(renderer_, surface.get()));
  if (!texture) {
    throw SdlError("cannot make a texture of " + file);
  }
  // Four bytes a pixel, so 256 by 128 counts as 131072. The sides are widened before the
  // multiplication, which could overflow an int. Counting after the texture exists keeps bytes_
  // right when SdlError is thrown.
  const std::size_t bytes =
      static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h) * 4;
  bytes_ += bytes;
  return {std::move(texture), bytes, frame_};
}

namespace {

// An index line: a file name, which may hold blanks, and the blank-separated fields after it.
struct IndexLine {
  std::string file;
  std::vector<std::string> fields;  // in the line's order
};

// Nothing when the line has no name before its last `count` fields.
std::optional<IndexLine> splitIndexLine(const std::string& line, int count) {
  IndexLine parsed;
  std::string rest = trimmed(line);
  for (int i = 0; i < count; ++i) {
    // Fields are taken from the right end, which lets the name keep its blanks: with count 5, "big
    // cat.png page.png 0 0 64 32" gives the file "big cat.png" and the fields page.png, 0, 0, 64,
    // 32.
    const auto blank = rest.find_last_of(" \t");
    if (blank == std::string::npos) {
      return std::nullopt;
    }
    parsed.fields.insert(parsed.fields.begin(), rest.substr(blank + 1));
    rest = trimmed(rest.substr(0, blank));
  }
  parsed.file = std::move(rest);
  return parsed.file.empty() ? std::nullopt : std::optional(std::move(parsed));
}

// The `count` fields from `first` on as whole numbers; nothing when one is not.
template <std::size_t count>
std::optional<std::array<int, count>> wholeNumbers(const IndexLine& line, std::size_t first) {
  std::array<int, count> values{};
  for (std::size_t i = 0; i < count; ++i) {
    const std::string& text = line.fields[first + i];
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), values[i]);
    // from_chars stops at the first character that does not fit, so the end is compared too:
    // "12px" is refused instead of read as 12. A minus sign is accepted, so ranges are left to the
    // users of the values.
    if (error != std::errc{} || end != text.data() + text.size()) {
      return std::nullopt;
    }
  }
  return values;
}

std::string levelFile(const std::string& file, int level) {
  const std::string_view stem = std::string_view(file).ends_with(".png")
                                    ? std::string_view(file).substr(0, file.size() - 4)
                                    : std::string_view(file);
  return std::string(stem) + "@" + std::to_string(level) + ".png";
}

// Each line of an index file that is not blank or a comment, with its number.
template <typename Each>
void forEachIndexLine(const std::filesystem::path& path, Each each) {
  std::ifstream in(path);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    // Skipped lines still advance the number, so it matches the line in the file. A false from
    // each ends the reading.
    if (!trimmed(line).empty() && !line.starts_with('#') && !each(line, number)) {
      return;
    }
  }
}

}  // namespace

void Pictures::readIndexes() {
  // A string compare: this runs for every picture drawn.
  if (indexedDir_ && indexedDir_->native() == engine::assets().assetDir().native()) {
    return;
  }
  indexedDir_ = engine::assets().assetDir();
  readAtlasIndex();
  readLevelIndex();
}

void Pictures::readAtlasIndex() {
  index_.clear();
  const auto path = engine::assets().find(std::string(kAtlasIndex));
  if (!path) {
    return;
  }
  forEachIndexLine(*path, [&](const std::string& line, int number) {
    const std::optional<IndexLine> parsed = splitIndexLine(line, 5);
    const auto rect = parsed ? wholeNumbers<4>(*parsed, 1) : std::nullopt;
    if (!rect) {
      reports_.once(
          path->string() + ":" + std::to_string(number) +
          ": not FILE PAGE LEFT TOP WIDTH HEIGHT; every picture is drawn from its own PNG");
      // One bad line discards the entries read before it as well, and false ends the reading, so
      // the index is used whole or not at all.
      index_.clear();
      return false;
    }
    const auto [left, top, width, height] = *rect;
    // A later line for the same file replaces the earlier one. The rectangle is not checked here,
    // since the page's size is known only once fromPage has loaded it.
    index_.insert_or_assign(parsed->file, Placement{parsed->fields[0], {left, top, width, height}});
    return true;
  });
}

void Pictures::readLevelIndex() {
  ladders_.clear();
  const auto path = engine::assets().find(std::string(kLevelIndex));
  if (!path) {
    return;
  }
  forEachIndexLine(*path, [&](const std::string& line, int number) {
    const std::optional<IndexLine> parsed = splitIndexLine(line, 3);
    const auto values = parsed ? wholeNumbers<3>(*parsed, 0) : std::nullopt;
    if (!values || (*values)[1] <= 0 || (*values)[2] <= 0) {
      reports_.once(path->string() + ":" + std::to_string(number) +
                    ": not FILE LEVEL WIDTH HEIGHT; every picture is drawn whole");
      ladders_.clear();
      return false;
    }
    const auto [level, width, height] = *values;
    ladders_[parsed->file].levels.push_back({levelFile(parsed->file, level), width, height});
    return true;
  });
  // Largest pixel count first: get walks down the list and relies on this order to end on the
  // smallest level that is big enough. The product is formed in 64 bits, where two ints cannot
  // overflow it.
  for (auto& [file, ladder] : ladders_) {
    std::sort(ladder.levels.begin(), ladder.levels.end(), [](const Level& a, const Level& b) {
      return std::int64_t{a.width} * a.height > std::int64_t{b.width} * b.height;
    });
  }
}

// Takes a picture from its shared atlas page, loading the page on first need. It returns nothing,
// with entry unchanged, when the page or the placement cannot be used, and the caller then loads a
// separate PNG. level passes an area, because a level covers the same units as the full picture;
// get passes none and the assets are asked.
std::optional<Picture> Pictures::fromPage(const std::string& file, Entry& entry,
                                          const std::optional<engine::Rect>& area) {
  const auto placed = index_.find(file);
  if (placed == index_.end()) {
    return std::nullopt;
  }
  const Placement& where = placed->second;
  auto page = pages_.find(where.page);
  if (page == pages_.end()) {
    SurfacePtr surface;
    try {
      if (const auto path = engine::assets().find(where.page);
          path && !engine::assets().refusal(where.page)) {
        surface.reset(IMG_Load(path->c_str()));
      }
    } catch (const engine::AssetError& error) {
      // A page outside the asset folder (absolute, or with "..") is not looked for.
      reports_.once(error.what());
    }
    if (!surface) {
      reports_.once("atlas page " + where.page +
                    " does not load; its pictures are drawn from their own PNGs");
      return std::nullopt;
    }
    page = pages_.emplace(where.page, upload(std::move(surface), where.page)).first;
  }
  page->second.lastFrame = frame_;
  int width = 0;
  int height = 0;
  SDL_QueryTexture(page->second.texture.get(), nullptr, nullptr, &width, &height);
  const SDL_Rect& r = where.rect;
  // Written as a subtraction because offset plus size could overflow an int. On a page 256 wide, a
  // left of 200 with a width of 64 is refused, since only 56 pixels remain.
  if (r.x < 0 || r.y < 0 || r.w <= 0 || r.h <= 0 || r.w > width - r.x || r.h > height - r.y) {
    reports_.once("picture " + file + " lies outside its atlas page " + where.page +
                  "; it is drawn from its own PNG");
    return std::nullopt;
  }
  const auto w = static_cast<float>(width);
  const auto h = static_cast<float>(height);
  // The last member is the rectangle as fractions of the page: on a page 256 wide, left 64 and
  // width 32 become 0.25 and 0.125.
  Picture picture{page->second.texture.get(),
                  r.w,
                  r.h,
                  false,
                  {{0, 0}, {static_cast<float>(r.w), static_cast<float>(r.h)}},
                  {static_cast<float>(r.x) / w, static_cast<float>(r.y) / h,
                   static_cast<float>(r.w) / w, static_cast<float>(r.h) / h}};
  if (area) {
    picture.area = *area;
  } else {
    try {
      picture.area = engine::assets().pictureArea(file);
    } catch (const engine::AssetError&) {
      // Known to the folder but not to the catalog: the picture is its pixels, whole.
    }
  }
  // The name lets releasePage find the entries of a page; the pointer lets loaded stamp the page
  // without a lookup. It points into pages_, so an entry must not be used after its page is gone.
  entry.page = where.page;
  entry.onPage = &page->second;
  return picture;
}

const Pictures::Entry* Pictures::loaded(const std::string& file) {
  const auto it = entries_.find(file);
  if (it == entries_.end()) {
    return nullptr;
  }
  // Stamping the page along with the entry keeps endFrame from dropping a page whose pictures are
  // still being drawn.
  it->second.own.lastFrame = frame_;
  if (it->second.onPage != nullptr) {
    it->second.onPage->lastFrame = frame_;
  }
  return &it->second;
}

// The reference points into entries_ and can be invalidated by endFrame or useAtlases, so ask
// again each frame instead of keeping it.
const Picture& Pictures::get(const std::string& file) {
  if (const Entry* entry = loaded(file)) {
    return entry->picture;
  }
  Entry entry;
  entry.own.lastFrame = frame_;
  if (useAtlases_) {
    readIndexes();
    if (std::optional<Picture> shared = fromPage(file, entry, std::nullopt)) {
      entry.picture = *shared;
      return entries_.emplace(file, std::move(entry)).first->second.picture;
    }
  }
  bool isPlaceholder = false;
  // An SdlError thrown here leaves no entry behind, so the next call tries again.
  entry.own = upload(load(file, isPlaceholder), file);
  int width = 0;
  int height = 0;
  SDL_QueryTexture(entry.own.texture.get(), nullptr, nullptr, &width, &height);
  entry.picture = {entry.own.texture.get(),
                   width,
                   height,
                   isPlaceholder,
                   {{0, 0}, {static_cast<float>(width), static_cast<float>(height)}}};
  if (!isPlaceholder) {
    try {
      entry.picture.area = engine::assets().pictureArea(file);
    } catch (const engine::AssetError&) {
      // Known to the folder but not to the catalog: the picture is its PNG, whole.
    }
  }
  return entries_.emplace(file, std::move(entry)).first->second.picture;
}

const Picture& Pictures::get(const std::string& file, engine::Vec2 pixelsPerUnit) {
  // A picture not shown at all, as a popup waiting at scale 0, is loaded whole: the size it
  // opens to, not a level it passes on the way.
  if (!useAtlases_ || pixelsPerUnit.x <= 0 || pixelsPerUnit.y <= 0) {
    return get(file);
  }
  readIndexes();
  const auto found = ladders_.find(file);
  if (found == ladders_.end()) {
    return get(file);
  }
  Ladder& ladder = found->second;
  if (!ladder.area) {
    try {
      ladder.area = engine::assets().pictureArea(file);
    } catch (const engine::AssetError&) {
      // Nowhere to place its levels: the picture is drawn as it would be without them.
      ladders_.erase(found);
      return get(file);
    }
  }
  // Half a pixel short of the size shown is no enlargement to be seen.
  const float width = ladder.area->size.width * pixelsPerUnit.x - 0.5f;
  const float height = ladder.area->size.height * pixelsPerUnit.y - 0.5f;
  const Level* chosen = nullptr;
  // For an area of 200 by 100 units at 0.5 pixels a unit, 99.5 by 49.5 pixels are needed; of the
  // levels 150x75, 100x50 and 50x25 the loop ends on 100x50. When even the first level is too
  // small, chosen stays null and the whole picture is drawn.
  for (const Level& smaller : ladder.levels) {
    if (static_cast<float>(smaller.width) < width || static_cast<float>(smaller.height) < height) {
      break;
    }
    chosen = &smaller;
  }
  return chosen != nullptr ? level(*chosen, file, *ladder.area) : get(file);
}

const Picture& Pictures::level(const Level& chosen, const std::string& of,
                               const engine::Rect& area) {
  // Levels share entries_ with whole pictures, under their own file names.
  if (const Entry* entry = loaded(chosen.file)) {
    return entry->picture;
  }
  Entry entry;
  entry.own.lastFrame = frame_;
  if (std::optional<Picture> shared = fromPage(chosen.file, entry, area)) {
    entry.picture = *shared;
    return entries_.emplace(chosen.file, std::move(entry)).first->second.picture;
  }
  SurfacePtr surface;
  try {
    if (const auto path = engine::assets().find(chosen.file);
        path && !engine::assets().refusal(chosen.file)) {
      surface.reset(IMG_Load(path->c_str()));
    }
  } catch (const engine::AssetError&) {
    // Named after a picture outside the asset folder, which is told of when it is drawn.
  }
  if (!surface) {
    reports_.once("level " + chosen.file + " of " + of +
                  " does not load; the picture is drawn from a larger one");
    // chosen refers into this very vector, so its name is copied into the lambda before elements
    // move. With the level gone, later calls can settle on the next larger one; this call draws
    // the whole picture.
    std::erase_if(ladders_[of].levels,
                  [file = chosen.file](const Level& l) { return l.file == file; });
    return get(of);
  }
  entry.own = upload(std::move(surface), chosen.file);
  int width = 0;
  int height = 0;
  SDL_QueryTexture(entry.own.texture.get(), nullptr, nullptr, &width, &height);
  entry.picture = {entry.own.texture.get(), width, height, false, area};
  return entries_.emplace(chosen.file, std::move(entry)).first->second.picture;
}

void Pictures::releasePage(const std::string& page) {
  // Entries go first, because the textures they point to belong to the page. The page must be held
  // in pages_, as the iterator below is used unchecked.
  std::erase_if(entries_, [&page](const auto& entry) { return entry.second.page == page; });
  const auto it = pages_.find(page);
  bytes_ -= it->second.bytes;
  pages_.erase(it);
}

namespace {

// Entries keep their frame inside own while pages are stamped directly; this lets one idle test
// serve both maps.
std::uint64_t lastDrawn(const auto& held) {
  if constexpr (requires { held.own; }) {
    return held.own.lastFrame;
  } else {
    return held.lastFrame;
  }
}

}  // namespace

void Pictures::endFrame() {
  const auto idle = [this](const auto& held) { return lastDrawn(held.second) != frame_; };
  // A purge of the engine's texture cache since the last endFrame drops everything not drawn in
  // this frame, whatever the budget.
  if (engine::textureCache().purges() != purgesSeen_) {
    purgesSeen_ = engine::textureCache().purges();
    std::erase_if(entries_, [&](const auto& entry) {
      // The predicate also keeps the count, taking off the bytes of the elements it has erased.
      bytes_ -= idle(entry) ? entry.second.own.bytes : 0;
      return idle(entry);
    });
    // A page drawn from this frame has an entry drawn this frame.
    std::erase_if(pages_, [&](const auto& page) {
      bytes_ -= idle(page) ? page.second.bytes : 0;
      return idle(page);
    });
  }
  // A budget of 0 means no limit. What was drawn this frame is kept, so bytes_ can stay above the
  // budget.
  if (budget_ != 0 && bytes_ > budget_) {
    // The least recently drawn first: pictures with textures of their own, and pages.
    struct Idle {
      std::uint64_t lastFrame;
      std::string name;
      bool page;
    };
    std::vector<Idle> held;
    for (const auto& entry : entries_) {
      // Entries on a page are passed over: their texture is the page's and is freed with it.
      if (entry.second.page.empty() && idle(entry)) {
        held.push_back({entry.second.own.lastFrame, entry.first, false});
      }
    }
    for (const auto& page : pages_) {
      if (idle(page)) {
        held.push_back({page.second.lastFrame, page.first, true});
      }
    }
    // Equal frames are ordered by name, which makes the choice repeatable.
    std::sort(held.begin(), held.end(), [](const Idle& a, const Idle& b) {
      return std::tie(a.lastFrame, a.name) < std::tie(b.lastFrame, b.name);
    });
    // Stops as soon as the rest fits: with a budget of 10 MB and 14 MB held, idle items of 3, 2
    // and 1 MB in that order lose the first two and leave 9.
    for (auto it = held.begin(); it != held.end() && bytes_ > budget_; ++it) {
      if (it->page) {
        releasePage(it->name);
      } else {
        // Still present, because releasePage removes only entries that name a page and this one
        // names none.
        const auto entry = entries_.find(it->name);
        bytes_ -= entry->second.own.bytes;
        entries_.erase(entry);
      }
    }
  }
  // Comes last, since the idle tests above compare with the frame just drawn.
  ++frame_;
}

SurfacePtr Pictures::load(const std::string& file, bool& isPlaceholder) {
  std::optional<std::filesystem::path> path;
  try {
    path = engine::assets().find(file);
  } catch (const engine::AssetError& error) {
    reports_.once(error.what());
  }
  if (const std::optional<std::string> refusal =
          path ? engine::assets().refusal(file) : std::nullopt) {
    reports_.once(*refusal + "; it is drawn as a placeholder");
    isPlaceholder = true;
    return placeholder(file, false);
  }
  if (path) {
    if (SurfacePtr surface{IMG_Load(path->c_str())}) {
      return surface;
    }
    reports_.once("picture " + file +
                  " is damaged and is drawn as a placeholder: " + IMG_GetError());
  }
  isPlaceholder = true;
  // A damaged PNG has been told of already; its size is unknown too.
  return placeholder(file, !path);
}

SurfacePtr Pictures::placeholder(const std::string& file, bool tellUnknown) {
  engine::Size size{kDefaultSize, kDefaultSize};
  try {
    size = engine::assets().pictureSize(file);
  } catch (const engine::AssetError&) {
    if (tellUnknown) {
      reports_.once("picture " + file + " is unknown and is drawn as a placeholder");
    }
  }
  // Keeps a size of 0 or a fraction of a unit from giving a surface without pixels.
  const int width = std::max(1, static_cast<int>(size.width));
  const int height = std::max(1, static_cast<int>(size.height));
  SurfacePtr surface = makeSurface(width, height);
  const SDL_Color fill = placeholderColor(file);
  const auto mapped = [&](SDL_Color c) { return SDL_MapRGBA(surface->format, c.r, c.g, c.b, c.a); };
  const SDL_Color border{static_cast<Uint8>(fill.r / 2), static_cast<Uint8>(fill.g / 2),
                         static_cast<Uint8>(fill.b / 2), 255};
  SDL_FillRect(surface.get(), nullptr, mapped(border));
  // Normally 2 pixels, 1 when the shorter side is 4 to 7, and 0 below that, where the fill covers
  // the border entirely.
  const int edge = std::min({2, width / 4, height / 4});
  const SDL_Rect inside{edge, edge, width - 2 * edge, height - 2 * edge};
  SDL_FillRect(surface.get(), &inside, mapped(fill));

  // A sixth of the height, held within 8 to 14: a height of 60 gives 10, 30 gives 8 and 200 gives
  // 14.
  const int textSize = std::clamp(height / 6, 8, 14);
  // The width test keeps the wrap length positive: at 4 pixels width - 4 would be 0, and below
  // that it would turn into a huge unsigned number.
  if (TTF_Font* font = fonts_.get("DejaVuSans.ttf", textSize); font != nullptr && width > 8) {
    const SDL_Color ink{20, 20, 20, 255};
    SurfacePtr text(
        TTF_RenderUTF8_Blended_Wrapped(font, file.c_str(), ink, static_cast<Uint32>(width - 4)));
    if (text) {
      // Text larger than the picture gets a negative offset, and the blit clips what lies outside.
      SDL_Rect where{(width - text->w) / 2, (height - text->h) / 2, text->w, text->h};
      SDL_BlitSurface(text.get(), nullptr, surface.get(), &where);
    }
  }
  return surface;
}

}  // namespace render
