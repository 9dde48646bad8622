// Renderer choice for the SDL2 kit. OpenGL emulated on the CPU costs
// several times what SDL's own software renderer does, so where OpenGL
// turns out to be a software rasteriser the kit draws in software.
#include <SDL2/SDL.h>
#include <SDL2/SDL_opengl.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include "platform/kit_sdl.h"
#include "platform/kit_sdl_parts.h"

namespace {

// Mesa's rasterisers that run on the CPU, as GL_RENDERER names them.
constexpr const char* SoftwareRasterisers[] = {"llvmpipe", "softpipe", "swrast"};
// Longest wait for the look at OpenGL; a driver that hangs longer is
// given up on and the game goes on as if there were no OpenGL.
constexpr int ProbeMilliseconds = 5000;
// Longest GL_RENDERER taken in.
constexpr std::size_t ProbeBytes = 512;

struct RendererOptionName {
  KitSdlRendererOption option;
  const char* name;
};

constexpr RendererOptionName RendererOptionNames[] = {
    {KitSdlRendererOption::Auto, "auto"},
    {KitSdlRendererOption::Gpu, "gpu"},
    {KitSdlRendererOption::Software, "software"},
};

struct RendererRequest {
  // The player's say for this run, which outweighs the window choices'.
  std::optional<KitSdlRendererOption> chosen;
  KitSdlRendererOption saved = KitSdlRendererOption::Auto;
  bool verbose = false;
  // What the look before KitInit found: GL_RENDERER, or empty.
  std::string probedGlRenderer;
};

RendererRequest request;

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Only an OpenGL renderer has a GL_RENDERER; its context is current
// right after it is created.
std::string ReadGlRenderer(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (renderer == nullptr || SDL_GetRendererInfo(renderer, &info) != 0 ||
      std::strncmp(info.name, "opengl", 6) != 0 || SDL_GL_GetCurrentContext() == nullptr) {
    return "";
  }
  using GetString = const GLubyte*(APIENTRY*)(GLenum);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const GLubyte* name = getString != nullptr ? getString(GL_RENDERER) : nullptr;
  return name != nullptr ? reinterpret_cast<const char*>(name) : "";
}

SDL_Renderer* CreateAccelerated(SDL_Window* window) {
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_TARGETTEXTURE);
  if (renderer == nullptr) {
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  }
  return renderer;
}

// In the child process: start SDL afresh, create the accelerated renderer
// as the game would, and name its rasteriser. Nothing is cleaned up, as
// the child ends at once.
std::string ProbeGlRendererHere() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0 || SDL_strcmp(SDL_GetCurrentVideoDriver(), "x11") != 0) {
    return "";
  }
  SDL_Window* window = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1, 1,
                                        SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
  return window != nullptr ? ReadGlRenderer(CreateAccelerated(window)) : "";
}

std::string ReadFromChild(int from) {
  std::string text;
  char buffer[ProbeBytes];
  pollfd ready{from, POLLIN, 0};
  while (poll(&ready, 1, ProbeMilliseconds) > 0) {
    ssize_t got = read(from, buffer, sizeof buffer);
    if (got <= 0 || text.size() + static_cast<std::size_t>(got) > ProbeBytes) {
      return text;
    }
    text.append(buffer, static_cast<std::size_t>(got));
  }
  return "";
}

// Loading OpenGL, even only to ask its name, leaves some 60 MB with the
// process for good; a child process asks instead, so a game that then
// draws in software never carries it.
std::string ProbeGlRendererApart() {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) {
    return "";
  }
  // The child gets a copy of every unwritten buffer; should a library end it
  // with exit(), as Xlib does on a lost display, that copy would come out too.
  std::fflush(nullptr);
  pid_t child = fork();
  if (child == 0) {
    close(ends[0]);
    std::string name = ProbeGlRendererHere();
    std::size_t length = std::min(name.size(), ProbeBytes);
    bool written = write(ends[1], name.data(), length) == static_cast<ssize_t>(length);
    _exit(written ? 0 : 1);
  }
  close(ends[1]);
  std::string name = child > 0 ? ReadFromChild(ends[0]) : "";
  close(ends[0]);
  if (child > 0) {
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
  }
  return name;
}

// Left to itself SDL shows a software renderer's frames through an
// OpenGL texture, which on a software rasteriser costs most of what we
// left OpenGL to save. X11 can take the pixels directly; Wayland cannot.
SDL_Renderer* CreateSoftware(SDL_Window* window, const std::string& videoDriver) {
  if (videoDriver == "x11") {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
}

void SayChoice(SDL_Renderer* renderer, const KitSdlRendererPick& pick,
               const std::string& glRenderer) {
  SDL_RendererInfo info;
  bool named = renderer != nullptr && SDL_GetRendererInfo(renderer, &info) == 0;
  std::string seen = glRenderer.empty() ? "" : "; GL_RENDERER \"" + glRenderer + "\"";
  KitSdlNote(KitNoteKind::Said, std::string("renderer ") + (named ? info.name : "none") + " (" +
                                    pick.reason + seen + ")");
}

KitSdlRendererOption RendererOption() { return request.chosen.value_or(request.saved); }

// What the choice goes by, once SDL has started.
KitSdlRendererFacts MachineFacts() {
  KitSdlRendererFacts facts;
  facts.option = RendererOption();
  const char* hint = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  facts.renderDriverHint = hint != nullptr ? hint : "";
  const char* videoDriver = SDL_GetCurrentVideoDriver();
  facts.videoDriver = videoDriver != nullptr ? videoDriver : "";
  facts.glRenderer = request.probedGlRenderer;
  return facts;
}

}  // namespace

bool KitSdlParseRendererOption(const char* text, KitSdlRendererOption& option) {
  for (const RendererOptionName& known : RendererOptionNames) {
    if (text != nullptr && std::strcmp(text, known.name) == 0) {
      option = known.option;
      return true;
    }
  }
  return false;
}

const char* KitSdlRendererOptionName(KitSdlRendererOption option) {
  for (const RendererOptionName& known : RendererOptionNames) {
    if (known.option == option) {
      return known.name;
    }
  }
  return "auto";
}

void KitSdlSetRendererChoice(std::optional<KitSdlRendererOption> option) {
  request.chosen = option;
}

void KitSdlSetSavedRendererChoice(std::optional<KitSdlRendererOption> option) {
  request.saved = option.value_or(KitSdlRendererOption::Auto);
}

void KitSdlSetVerbose(bool on) { request.verbose = on; }

bool KitSdlVerbose() { return request.verbose; }

bool KitSdlIsSoftwareRasteriser(const std::string& glRenderer) {
  std::string lower = Lower(glRenderer);
  return std::any_of(std::begin(SoftwareRasterisers), std::end(SoftwareRasterisers),
                     [&](const char* name) { return lower.find(name) != std::string::npos; });
}

KitSdlRendererPick KitSdlPickRenderer(const KitSdlRendererFacts& facts) {
  using Kind = KitSdlRendererKind;
  if (!facts.renderDriverHint.empty()) {
    return {Kind::AsSdlRenderDriver, "SDL_RENDER_DRIVER chooses"};
  }
  switch (facts.option) {
    case KitSdlRendererOption::Software: return {Kind::Software, "software asked for"};
    case KitSdlRendererOption::Gpu: return {Kind::Gpu, "gpu asked for"};
    case KitSdlRendererOption::Auto: break;
  }
  if (facts.videoDriver != "x11") {
    return {Kind::Gpu, "auto: only X11 shows software frames without OpenGL"};
  }
  if (facts.glRenderer.empty()) {
    return {Kind::Gpu, "auto: no OpenGL renderer to judge"};
  }
  if (KitSdlIsSoftwareRasteriser(facts.glRenderer)) {
    return {Kind::Software, "auto: OpenGL is a software rasteriser"};
  }
  return {Kind::Gpu, "auto: OpenGL runs on a GPU"};
}

// Only auto looks, and only where X11 may be the video driver.
void KitSdlProbeRenderer() {
  const char* hint = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  const char* videoDriver = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  bool wanted = RendererOption() == KitSdlRendererOption::Auto &&
                (hint == nullptr || *hint == '\0') && SDL_WasInit(SDL_INIT_VIDEO) == 0 &&
                std::getenv("DISPLAY") != nullptr &&
                (videoDriver == nullptr || SDL_strstr(videoDriver, "x11") != nullptr);
  request.probedGlRenderer = wanted ? ProbeGlRendererApart() : "";
}

bool KitSdlRendererWantsOpenGl() {
  return KitSdlPickRenderer(MachineFacts()).kind == KitSdlRendererKind::Gpu;
}

SDL_Renderer* KitSdlCreateRenderer(SDL_Window* window) {
  KitSdlRendererFacts facts = MachineFacts();
  KitSdlRendererPick pick = KitSdlPickRenderer(facts);
  SDL_Renderer* renderer = nullptr;
  if (pick.kind == KitSdlRendererKind::Software) {
    renderer = CreateSoftware(window, facts.videoDriver);
  }
  if (renderer == nullptr) {
    renderer = CreateAccelerated(window);
    if (facts.glRenderer.empty()) {
      facts.glRenderer = ReadGlRenderer(renderer);
    }
  }
  if (request.verbose) {
    SayChoice(renderer, pick, facts.glRenderer);
  }
  return renderer;
}
