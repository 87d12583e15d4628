/*
 * Packs small pictures into a few large textures and decides when they leave again. add() copies a
 * surface into a place that findRoom() gives, or falls back to a separate texture through
 * addOwn(). find() and add() stamp an entry with the current frame number, and the stamps decide
 * what findRoom() may evict and what endFrame() drops. Entries name their page and shelf by index,
 * so an emptied page keeps its slot in pages_ and loses only its texture. endFrame() has to run
 * once a frame, as it alone advances frame_.
 */
#include "render/dynamic_atlas.h"

#include <algorithm>
#include <utility>

#include "engine/assets.h"

namespace render {

namespace {

// A clear pixel around every piece keeps a sample at its edge from its neighbours' pixels.
constexpr int kBorder = 1;
// Shelves are this many pixels apart in height, so that pieces of about one size share them.
constexpr int kShelfStep = 4;

// Rounds up to a multiple of kShelfStep: 21 gives (21 + 3) / 4 * 4 = 24, and 24 stays 24.
int shelfHeightFor(int height) {
  return (height + kShelfStep - 1) / kShelfStep * kShelfStep;
}

// A shelf takes a piece that wastes little of its height.
bool shelfFits(int shelfHeight, int height) {
  // A piece 20 high accepts shelves of 20 to 25, since a quarter of its height is 5; one 8 high
  // accepts 8 to 12, by the minimum of kShelfStep.
  return shelfHeight >= height && shelfHeight - height <= std::max(kShelfStep, height / 4);
}

}  // namespace

DynamicAtlas::DynamicAtlas(SDL_Renderer* renderer, int pageWidth, int pageHeight, int maxPages)
    : renderer_(renderer), pageWidth_(pageWidth), pageHeight_(pageHeight), maxPages_(maxPages) {}

void DynamicAtlas::usePages(bool use) {
  if (use != usePages_) {
    // No release() is needed for each piece, because the pages holding their places go too. Piece
    // pointers handed out before are dead after this.
    entries_.clear();
    pages_.clear();
    usePages_ = use;
  }
}

std::size_t DynamicAtlas::pages() const {
  return static_cast<std::size_t>(std::count_if(
      pages_.begin(), pages_.end(), [](const Page& p) { return p.texture != nullptr; }));
}

std::size_t DynamicAtlas::bytes() const {
  const auto pixels = [](int w, int h) {
    return static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
  };
  std::size_t total = pages() * pixels(pageWidth_, pageHeight_);
  for (const auto& [key, entry] : entries_) {
    total += entry.own ? pixels(entry.piece.width, entry.piece.height) : 0;
  }
  return total;
}

// The pointer stays good while the entry lives, as an unordered_map does not move its elements
// when it grows; add(), endFrame() and usePages() can end that life.
const DynamicAtlas::Piece* DynamicAtlas::find(const std::string& key) {
  const auto it = entries_.find(key);
  if (it == entries_.end()) {
    return nullptr;
  }
  it->second.lastFrame = frame_;
  return &it->second.piece;
}

const DynamicAtlas::Piece* DynamicAtlas::add(const std::string& key, SDL_Surface& pixels) {
  if (const auto it = entries_.find(key); it != entries_.end()) {
    erase(it);
  }
  SurfacePtr converted;
  SDL_Surface* source = &pixels;
  // The rows are copied below as raw 32-bit pixels into ARGB8888 pages, so a surface of another
  // format is converted first.
  if (pixels.format->format != SDL_PIXELFORMAT_ARGB8888) {
    converted.reset(SDL_ConvertSurfaceFormat(&pixels, SDL_PIXELFORMAT_ARGB8888, 0));
    if (!converted) {
      return nullptr;
    }
    source = converted.get();
  }
  const int width = source->w + 2 * kBorder;
  const int height = source->h + 2 * kBorder;
  Place place;
  // findRoom() comes last because it may evict pieces; it is not asked for a picture that cannot
  // fit. With the border, a page 1024 wide takes pictures up to 1022 wide.
  if (!usePages_ || width > pageWidth_ || height > pageHeight_ || !findRoom(width, height, place)) {
    return addOwn(key, *source);
  }
  // The piece in the middle of its clear border, in one upload.
  bordered_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  for (int y = 0; y < source->h; ++y) {
    // Rows are found through the pitch, in bytes, since a surface may pad them beyond its width.
    const auto* row = reinterpret_cast<const Uint32*>(
        static_cast<const Uint8*>(source->pixels) + static_cast<std::ptrdiff_t>(y) * source->pitch);
    std::copy(row, row + source->w,
              bordered_.begin() + static_cast<std::ptrdiff_t>(y + kBorder) * width + kBorder);
  }
  Page& page = pages_[static_cast<std::size_t>(place.page)];
  // The clear border is uploaded with the piece, which also wipes what an earlier piece left in
  // this place.
  SDL_UpdateTexture(page.texture.get(), &place.rect, bordered_.data(), width * 4);
  ++page.pieces;
  const auto w = static_cast<float>(pageWidth_);
  const auto h = static_cast<float>(pageHeight_);
  Entry entry;
  // The source leaves the border out: a picture 30 wide placed at x 0 of a 1024-wide page starts
  // at 1/1024 and spans 30/1024.
  entry.piece = {page.texture.get(),
                 {static_cast<float>(place.rect.x + kBorder) / w,
                  static_cast<float>(place.rect.y + kBorder) / h, static_cast<float>(source->w) / w,
                  static_cast<float>(source->h) / h},
                 source->w,
                 source->h};
  entry.place = place;
  entry.lastFrame = frame_;
  return &entries_.insert_or_assign(key, std::move(entry)).first->second.piece;
}

const DynamicAtlas::Piece* DynamicAtlas::addOwn(const std::string& key, SDL_Surface& pixels) {
  Entry entry;
  entry.own.reset(SDL_CreateTextureFromSurface(renderer_, &pixels));
  if (!entry.own) {
    return nullptr;
  }
  SDL_SetTextureBlendMode(entry.own.get(), SDL_BLENDMODE_BLEND);
  entry.piece = {entry.own.get(), {0, 0, 1, 1}, pixels.w, pixels.h};
  entry.lastFrame = frame_;
  return &entries_.insert_or_assign(key, std::move(entry)).first->second.piece;
}

bool DynamicAtlas::findRoom(int width, int height, Place& place) {
  for (int page = 0; page < static_cast<int>(pages_.size()); ++page) {
    if (roomOnPage(page, width, height, place)) {
      return true;
    }
  }
  // The least recently drawn first; what the frame before drew may well be drawn again.
  std::vector<std::pair<std::uint64_t, const std::string*>> idle;
  for (const auto& [key, entry] : entries_) {
    // In frame 10 only pieces last drawn in frame 8 or before are idle. Quads waiting to be drawn
    // in this frame still point at their places, so those must not be overwritten.
    if (entry.place.page >= 0 && entry.lastFrame + 1 < frame_) {
      idle.emplace_back(entry.lastFrame, &key);
    }
  }
  std::sort(idle.begin(), idle.end(), [](const auto& a, const auto& b) {
    // Ties go by key, so that the order does not depend on the hash map's.
    return a.first != b.first ? a.first < b.first : *a.second < *b.second;
  });
  for (const auto& [lastFrame, key] : idle) {
    const auto entry = entries_.find(*key);
    const int page = entry->second.place.page;
    erase(entry);
    // Only this page has gained room, so only it is tried again.
    if (roomOnPage(page, width, height, place)) {
      return true;
    }
  }
  const int added = addPage();
  return added >= 0 && roomOnPage(added, width, height, place);
}

bool DynamicAtlas::roomOnPage(int pageNumber, int width, int height, Place& place) {
  Page& page = pages_[static_cast<std::size_t>(pageNumber)];
  if (!page.texture) {
    return false;
  }
  for (std::size_t s = 0; s < page.shelves.size(); ++s) {
    Shelf& shelf = page.shelves[s];
    if (!shelfFits(shelf.height, height)) {
      continue;
    }
    for (auto span = shelf.free.begin(); span != shelf.free.end(); ++span) {
      if (span->width >= width) {
        // The piece takes the left end of the first span wide enough; a span used up is removed,
        // so none of zero width remains.
        place = {pageNumber, static_cast<int>(s), {span->x, shelf.y, width, height}};
        span->x += width;
        span->width -= width;
        if (span->width == 0) {
          shelf.free.erase(span);
        }
        return true;
      }
    }
  }
  const int top = page.shelves.empty() ? 0 : page.shelves.back().y + page.shelves.back().height;
  // The last shelf may be lower than its rounded height: on a page 50 high, filled down to 32, a
  // piece 17 high asks for 20 and gets the 18 left, while one 19 high is refused.
  const int shelfHeight = std::min(shelfHeightFor(height), pageHeight_ - top);
  if (shelfHeight < height) {
    return false;
  }
  page.shelves.push_back({top, shelfHeight, {}});
  if (width < pageWidth_) {
    page.shelves.back().free.push_back({width, pageWidth_ - width});
  }
  place = {pageNumber, static_cast<int>(page.shelves.size()) - 1, {0, top, width, height}};
  return true;
}

int DynamicAtlas::addPage() {
  if (static_cast<int>(pages()) >= maxPages_) {
    return -1;
  }
  TexturePtr texture(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_STATIC, pageWidth_, pageHeight_));
  if (!texture) {
    return -1;
  }
  const std::vector<Uint32> clear(
      static_cast<std::size_t>(pageWidth_) * static_cast<std::size_t>(pageHeight_), 0);
  // A new texture's pixels are undefined, so the page is cleared before pieces land on it.
  SDL_UpdateTexture(texture.get(), nullptr, clear.data(), pageWidth_ * 4);
  SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
  // An emptied slot is filled first; the numbers of the other pages, which entries hold, stay as
  // they are.
  const auto empty =
      std::find_if(pages_.begin(), pages_.end(), [](const Page& p) { return !p.texture; });
  Page& page = empty != pages_.end() ? *empty : pages_.emplace_back();
  page.texture = std::move(texture);
  return static_cast<int>(&page - pages_.data());
}

void DynamicAtlas::release(Place place) {
  Page& page = pages_[static_cast<std::size_t>(place.page)];
  Shelf& shelf = page.shelves[static_cast<std::size_t>(place.shelf)];
  // The span goes back in x order and joins its neighbours: freeing 40 to 60 between free spans 0
  // to 40 and 60 to 100 leaves one span, 0 to 100.
  const auto after = std::find_if(shelf.free.begin(), shelf.free.end(),
                                  [&](const Span& s) { return s.x > place.rect.x; });
  auto span = shelf.free.insert(after, {place.rect.x, place.rect.w});
  if (const auto next = std::next(span);
      next != shelf.free.end() && span->x + span->width == next->x) {
    span->width += next->width;
    shelf.free.erase(next);
  }
  if (span != shelf.free.begin()) {
    if (const auto previous = std::prev(span); previous->x + previous->width == span->x) {
      previous->width += span->width;
      shelf.free.erase(span);
    }
  }
  // Empty shelves at the bottom give their height back, for shelves of other heights.
  const auto empty = [this](const Shelf& s) {
    return s.free.size() == 1 && s.free.front().x == 0 && s.free.front().width == pageWidth_;
  };
  // Only shelves at the end are removed, since taking one from the middle would shift the shelf
  // numbers that places hold.
  while (!page.shelves.empty() && empty(page.shelves.back())) {
    page.shelves.pop_back();
  }
  --page.pieces;
}

void DynamicAtlas::erase(std::unordered_map<std::string, Entry>::iterator entry) {
  if (entry->second.place.page >= 0) {
    release(entry->second.place);
  }
  entries_.erase(entry);
}

void DynamicAtlas::endFrame() {
  const bool purged = engine::textureCache().purges() != purgesSeen_;
  purgesSeen_ = engine::textureCache().purges();
  for (auto it = entries_.begin(); it != entries_.end();) {
    const std::uint64_t last = it->second.lastFrame;
    // A piece last drawn in frame 10 goes at the end of frame 131, the first for which 10 + 120 is
    // less.
    if (last + kKeepFrames < frame_ || (purged && last != frame_)) {
      // The iterator steps on before the erase that would invalidate it.
      erase(it++);
    } else {
      ++it;
    }
  }
  for (Page& page : pages_) {
    if (page.pieces == 0) {
      page.texture.reset();
      page.shelves.clear();
    }
  }
  ++frame_;
}

}  // namespace render
