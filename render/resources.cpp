#include "render/resources.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <optional>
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
  std::string lower = file;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const bool bold = lower.find("bold") != std::string::npos;
  return fallbackDir_ / (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
}

TTF_Font* Fonts::get(const std::string& file, int pixelSize) {
  const auto key = std::pair{file, std::max(pixelSize, 1)};
  if (auto it = fonts_.find(key); it != fonts_.end()) {
    return it->second.get();
  }
  const std::filesystem::path path = pathFor(file);
  FontPtr font(TTF_OpenFont(path.c_str(), key.second));
  if (!font) {
    reports_.once("font " + file + " cannot be drawn: " + path.string() + " does not open");
  }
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
    return static_cast<Uint8>(70 + ((hash >> shift) & 0xff) * 140 / 255);
  };
  return {channel(0), channel(8), channel(16), 255};
}

Pictures::Pictures(SDL_Renderer* renderer, Fonts& fonts, Reports& reports)
    : renderer_(renderer), fonts_(fonts), reports_(reports) {}

const Picture& Pictures::get(const std::string& file) {
  if (auto it = entries_.find(file); it != entries_.end()) {
    it->second.lastFrame = frame_;
    return it->second.picture;
  }
  bool isPlaceholder = false;
  SurfacePtr surface = load(file, isPlaceholder);
  // In the renderers' own layout, a texture is copied as it is; in a PNG's (RGBA, or RGB without
  // alpha), SDL's software renderer converts every pixel of every draw.
  if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
    if (SurfacePtr converted{
            SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0)}) {
      surface = std::move(converted);
    }
  }
  TexturePtr texture(SDL_CreateTextureFromSurface(renderer_, surface.get()));
  if (!texture) {
    throw SdlError("cannot make a texture of " + file);
  }
  Entry entry{std::move(texture), {}};
  entry.picture = {entry.texture.get(),
                   surface->w,
                   surface->h,
                   isPlaceholder,
                   {{0, 0}, {static_cast<float>(surface->w), static_cast<float>(surface->h)}}};
  if (!isPlaceholder) {
    try {
      entry.picture.area = engine::assets().pictureArea(file);
    } catch (const engine::AssetError&) {
      // Known to the folder but not to the catalog: the picture is its PNG, whole.
    }
  }
  entry.bytes = static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h) * 4;
  entry.lastFrame = frame_;
  bytes_ += entry.bytes;
  return entries_.emplace(file, std::move(entry)).first->second.picture;
}

void Pictures::release(std::map<std::string, Entry, std::less<>>::iterator entry) {
  bytes_ -= entry->second.bytes;
  entries_.erase(entry);
}

void Pictures::endFrame() {
  if (engine::textureCache().purges() != purgesSeen_) {
    purgesSeen_ = engine::textureCache().purges();
    std::erase_if(entries_, [this](const auto& entry) {
      const bool idle = entry.second.lastFrame != frame_;
      bytes_ -= idle ? entry.second.bytes : 0;
      return idle;
    });
  }
  if (budget_ != 0 && bytes_ > budget_) {
    std::vector<decltype(entries_)::iterator> idle;
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->second.lastFrame != frame_) {
        idle.push_back(it);
      }
    }
    std::sort(idle.begin(), idle.end(), [](const auto& a, const auto& b) {
      return a->second.lastFrame < b->second.lastFrame;
    });
    for (auto it = idle.begin(); it != idle.end() && bytes_ > budget_; ++it) {
      release(*it);
    }
  }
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
  const int width = std::max(1, static_cast<int>(size.width));
  const int height = std::max(1, static_cast<int>(size.height));
  SurfacePtr surface = makeSurface(width, height);
  const SDL_Color fill = placeholderColor(file);
  const auto mapped = [&](SDL_Color c) { return SDL_MapRGBA(surface->format, c.r, c.g, c.b, c.a); };
  const SDL_Color border{static_cast<Uint8>(fill.r / 2), static_cast<Uint8>(fill.g / 2),
                         static_cast<Uint8>(fill.b / 2), 255};
  SDL_FillRect(surface.get(), nullptr, mapped(border));
  const int edge = std::min({2, width / 4, height / 4});
  const SDL_Rect inside{edge, edge, width - 2 * edge, height - 2 * edge};
  SDL_FillRect(surface.get(), &inside, mapped(fill));

  const int textSize = std::clamp(height / 6, 8, 14);
  if (TTF_Font* font = fonts_.get("DejaVuSans.ttf", textSize); font != nullptr && width > 8) {
    const SDL_Color ink{20, 20, 20, 255};
    SurfacePtr text(
        TTF_RenderUTF8_Blended_Wrapped(font, file.c_str(), ink, static_cast<Uint32>(width - 4)));
    if (text) {
      SDL_Rect where{(width - text->w) / 2, (height - text->h) / 2, text->w, text->h};
      SDL_BlitSurface(text.get(), nullptr, surface.get(), &where);
    }
  }
  return surface;
}

}  // namespace render
