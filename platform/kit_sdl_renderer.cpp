// SPDX-License-Identifier: GPL-3.0-or-later
// Renderer choice for the SDL2 kit. OpenGL emulated on the CPU costs
// several times what SDL's own software renderer does, so where OpenGL
// turns out to be a software rasteriser the kit draws in software: as
// the look at it before SDL starts finds, or an earlier start's look,
// and, should the renderer made show that wrong, as it shows. What
// OpenGL's libraries print meanwhile (Mesa, say, when it cannot make its
// shader cache) is the game's to say, under --verbose alone.
#include "platform/kit_sdl_renderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_opengl.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/kit_sdl.h"
#include "platform/kit_sdl_news.h"
#include "platform/kit_sdl_stderr.h"
#include "platform/kit_sdl_x11.h"

namespace {

// Mesa's rasterisers that run on the CPU, as GL_RENDERER names them.
constexpr const char* SoftwareRasterisers[] = {"llvmpipe", "softpipe", "swrast"};
// Longest wait for the look at OpenGL; a driver that gives no answer by
// then, on a machine too busy or a driver that hangs, is no GPU to draw
// with.
constexpr int ProbeMilliseconds = 5000;
// Longest GL_RENDERER taken in, and most of what the look printed.
constexpr std::size_t ProbeBytes = 512;
constexpr std::size_t PrintedBytes = 4096;

// What the look at OpenGL finds is decided by the X server (whether it
// offers a GPU at all), the GPUs, the libraries that load OpenGL, found
// beside SDL's own, and these variables, which steer SDL and Mesa.
constexpr const char* OpenGlLibraries[] = {
    "libGL.so.1",         "libGLX.so.0", "libGLX_mesa.so.0",  "libGLX_nvidia.so.0",
    "libGLdispatch.so.0", "dri",         "dri/swrast_dri.so",
};
constexpr const char* SteeringVariables[] = {
    "SDL_VIDEODRIVER",
    "SDL_VIDEO_GL_DRIVER",
    "SDL_VIDEO_X11_FORCE_EGL",
    "LIBGL_ALWAYS_SOFTWARE",
    "LIBGL_ALWAYS_INDIRECT",
    "LIBGL_DRIVERS_PATH",
    "LIBGL_DRI2_DISABLE",
    "LIBGL_DRI3_DISABLE",
    "GALLIUM_DRIVER",
    "MESA_LOADER_DRIVER_OVERRIDE",
    "__GLX_VENDOR_LIBRARY_NAME",
    "__NV_PRIME_RENDER_OFFLOAD",
    "DRI_PRIME",
    "LD_LIBRARY_PATH",
    "LD_PRELOAD",
};
constexpr const char* GpuFolder = "/dev/dri";
constexpr const char* GpuFacts = "/sys/class/drm";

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
  // What the look before KitInit found: GL_RENDERER, or empty; whether it
  // gave no answer at all in its time.
  std::string probedGlRenderer;
  bool probeUnanswered = false;
  // An earlier run's finding, taken instead of looking.
  std::optional<std::string> remembered;
  bool tookRemembered = false;
  // What the look found turned out wrong once the renderer was made.
  bool corrected = false;
  // This run's own finding, for the caller to remember.
  std::optional<std::string> found;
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

// The look's answer, GL_RENDERER and a line's end (nothing for no OpenGL
// at all), and what it printed.
struct ProbeAnswer {
  std::optional<std::string> glRenderer;
  std::string printed;
};

// Reads what is there on `from` into text, at most `most` bytes kept;
// false once it has ended.
bool ReadSome(int from, std::string& text, std::size_t most) {
  char buffer[ProbeBytes];
  ssize_t got = read(from, buffer, sizeof buffer);
  if (got <= 0) {
    return got < 0 && errno == EINTR;
  }
  std::size_t kept = std::min(static_cast<std::size_t>(got), most - std::min(most, text.size()));
  text.append(buffer, kept);
  return true;
}

// Both of the child's pipes, until its answer ends or the time is up.
ProbeAnswer ReadFromChild(int answerFrom, int printedFrom) {
  ProbeAnswer answer;
  std::string text;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ProbeMilliseconds);
  pollfd ready[2] = {{answerFrom, POLLIN, 0}, {printedFrom, POLLIN, 0}};
  bool answering = true;
  while (answering) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || poll(ready, 2, static_cast<int>(left.count())) <= 0) {
      break;
    }
    if (ready[0].revents != 0) answering = ReadSome(answerFrom, text, ProbeBytes + 1);
    if (ready[1].revents != 0 && !ReadSome(printedFrom, answer.printed, PrintedBytes)) {
      ready[1].fd = -1;
    }
  }
  if (!answering && text.ends_with('\n')) {
    text.pop_back();
    answer.glRenderer = text;
  }
  return answer;
}

// Loading OpenGL, even only to ask its name, leaves some 60 MB with the
// process for good; a child process asks instead, so a game that then
// draws in software never carries it. What the libraries print there
// comes back on a pipe of its own.
ProbeAnswer ProbeGlRendererApart() {
  int answer[2];
  int printed[2];
  if (pipe2(answer, O_CLOEXEC) != 0) {
    return {};
  }
  if (pipe2(printed, O_CLOEXEC) != 0) {
    close(answer[0]);
    close(answer[1]);
    return {};
  }
  // The child gets a copy of every unwritten buffer; should a library end it
  // with exit(), as Xlib does on a lost display, that copy would come out too.
  std::fflush(nullptr);
  pid_t child = fork();
  if (child == 0) {
    close(answer[0]);
    close(printed[0]);
    dup2(printed[1], STDOUT_FILENO);
    dup2(printed[1], STDERR_FILENO);
    std::string name = ProbeGlRendererHere().substr(0, ProbeBytes) + "\n";
    bool written = write(answer[1], name.data(), name.size()) == static_cast<ssize_t>(name.size());
    _exit(written ? 0 : 1);
  }
  close(answer[1]);
  close(printed[1]);
  ProbeAnswer found = child > 0 ? ReadFromChild(answer[0], printed[0]) : ProbeAnswer{};
  if (child > 0) {
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    // What it printed up to its end.
    fcntl(printed[0], F_SETFL, O_NONBLOCK);
    while (ReadSome(printed[0], found.printed, PrintedBytes)) {
    }
  }
  close(answer[0]);
  close(printed[0]);
  return found;
}

// What OpenGL's libraries printed, a note a line, said under --verbose.
void NotePrinted(const std::string& printed) {
  if (!KitSdlVerbose()) {
    return;
  }
  std::size_t start = 0;
  while (start < printed.size()) {
    std::size_t end = std::min(printed.find('\n', start), printed.size());
    if (end > start) {
      KitSdlNote(KitNoteKind::Said,
                 "OpenGL's libraries printed: " + printed.substr(start, end - start));
    }
    start = end + 1;
  }
}

// Left to itself SDL shows a software renderer's frames through an
// OpenGL texture, which on a software rasteriser costs most of what we
// left OpenGL to save. X11 can take the pixels directly; Wayland cannot.
// The window's pixels are made first: a window that cannot have them (SDL
// knows no layout for them) cannot show software frames at all.
SDL_Renderer* CreateSoftware(SDL_Window* window, SDL_Surface* picture,
                             const std::string& videoDriver, std::string& failure) {
  if (videoDriver == "x11") {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  SDL_Renderer* renderer = nullptr;
  if (SDL_GetWindowSurface(window) != nullptr) {
    renderer = SDL_CreateSoftwareRenderer(picture);
  }
  if (renderer == nullptr) {
    failure = KitSdlReason();
  }
  return renderer;
}

void SayChoice(SDL_Renderer* renderer, const KitSdlRendererPick& pick,
               const std::string& softwareFailure, const std::string& glRenderer) {
  SDL_RendererInfo info;
  bool named = renderer != nullptr && SDL_GetRendererInfo(renderer, &info) == 0;
  std::string why = pick.reason;
  if (!softwareFailure.empty()) {
    why += ", but this window cannot show software frames (" + softwareFailure + ")";
  }
  if (!glRenderer.empty()) {
    why += "; GL_RENDERER \"" + glRenderer + "\"";
    if (request.tookRemembered && glRenderer == request.probedGlRenderer) {
      why += ", as found on an earlier start";
    }
    if (request.corrected) {
      why += ", not the GPU found before";
    }
  }
  KitSdlNote(KitNoteKind::Said,
             std::string("renderer ") + (named ? info.name : "none") + " (" + why + ")");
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
  facts.probeUnanswered = request.probeUnanswered;
  return facts;
}

// Only auto looks, and only where X11 may be the video driver.
bool AutoWillLook() {
  const char* hint = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  const char* videoDriver = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  return RendererOption() == KitSdlRendererOption::Auto && (hint == nullptr || *hint == '\0') &&
         SDL_WasInit(SDL_INIT_VIDEO) == 0 && std::getenv("DISPLAY") != nullptr &&
         (videoDriver == nullptr || SDL_strstr(videoDriver, "x11") != nullptr);
}

// A file's identity: a new version of a library is a new file.
std::string FileIdentity(const std::string& path) {
  struct stat facts {};
  if (stat(path.c_str(), &facts) != 0) {
    return "file " + path + " none";
  }
  return "file " + path + " " + std::to_string(facts.st_dev) + ":" + std::to_string(facts.st_ino) +
         " " + std::to_string(facts.st_size) + " " + std::to_string(facts.st_mtim.tv_sec) + "." +
         std::to_string(facts.st_mtim.tv_nsec);
}

std::string FirstLine(const std::filesystem::path& path) {
  std::ifstream file(path);
  std::string line;
  std::getline(file, line);
  return line;
}

// Each GPU's device node with its kernel driver and PCI ids, in name order.
std::vector<std::string> GpuLines() {
  std::vector<std::string> lines;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(GpuFolder, error)) {
    std::string name = entry.path().filename().string();
    std::filesystem::path device = std::filesystem::path(GpuFacts) / name / "device";
    std::filesystem::path driver = std::filesystem::read_symlink(device / "driver", error);
    lines.push_back("gpu " + name + " " + driver.filename().string() + " " +
                    FirstLine(device / "vendor") + ":" + FirstLine(device / "device"));
  }
  std::sort(lines.begin(), lines.end());
  if (lines.empty()) {
    lines.push_back("gpu none");
  }
  return lines;
}

// The folder SDL was loaded from, where the OpenGL libraries lie too.
std::string LibraryFolder() {
  Dl_info where{};
  if (dladdr(reinterpret_cast<void*>(&SDL_Init), &where) == 0 || where.dli_fname == nullptr) {
    return "";
  }
  return std::filesystem::path(where.dli_fname).parent_path().string();
}

// DISPLAY's host: another machine's X server gives OpenGL no GPU here.
std::string DisplayHost() {
  const char* display = std::getenv("DISPLAY");
  std::string name = display != nullptr ? display : "";
  std::size_t colon = name.rfind(':');
  std::string host = colon != std::string::npos ? name.substr(0, colon) : name;
  return host.empty() ? "local" : host;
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

void KitSdlSetRendererChoice(std::optional<KitSdlRendererOption> option) {
  request.chosen = option;
}

void KitSdlSetSavedRendererChoice(std::optional<KitSdlRendererOption> option) {
  request.saved = option.value_or(KitSdlRendererOption::Auto);
}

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
  if (facts.probeUnanswered) {
    return {Kind::Software, "auto: the look at OpenGL gave no answer within 5 s"};
  }
  if (facts.glRenderer.empty()) {
    return {Kind::Gpu, "auto: no OpenGL renderer to judge"};
  }
  if (KitSdlIsSoftwareRasteriser(facts.glRenderer)) {
    return {Kind::Software, "auto: OpenGL is a software rasteriser"};
  }
  return {Kind::Gpu, "auto: OpenGL runs on a GPU"};
}

void KitSdlProbeRenderer() {
  request.found.reset();
  request.tookRemembered = false;
  request.probedGlRenderer.clear();
  request.probeUnanswered = false;
  request.corrected = false;
  if (!AutoWillLook()) {
    return;
  }
  if (request.remembered) {
    request.probedGlRenderer = *request.remembered;
    request.tookRemembered = true;
    return;
  }
  ProbeAnswer answer = ProbeGlRendererApart();
  NotePrinted(answer.printed);
  request.probeUnanswered = !answer.glRenderer;
  request.probedGlRenderer = answer.glRenderer.value_or("");
  if (!request.probedGlRenderer.empty()) {
    request.found = request.probedGlRenderer;
  }
}

std::string KitSdlRendererProbeKey() {
  if (!AutoWillLook()) {
    return "";
  }
  SDL_version version;
  SDL_GetVersion(&version);
  std::string key = "sdl " + std::to_string(version.major) + "." + std::to_string(version.minor) +
                    "." + std::to_string(version.patch) + "\n";
  key += "display " + DisplayHost() + "\n";
  key += KitSdlX11ServerFacts() + "\n";
  for (const std::string& gpu : GpuLines()) {
    key += gpu + "\n";
  }
  std::string folder = LibraryFolder();
  for (const char* library : OpenGlLibraries) {
    key += FileIdentity(folder + "/" + library) + "\n";
  }
  for (const char* name : SteeringVariables) {
    const char* value = std::getenv(name);
    if (value != nullptr) {
      key += std::string("variable ") + name + "=" + value + "\n";
    }
  }
  return key;
}

void KitSdlRememberRendererProbe(std::optional<std::string> glRenderer) {
  request.remembered = std::move(glRenderer);
}

std::optional<std::string> KitSdlRendererProbeFound() { return request.found; }

bool KitSdlRendererWantsOpenGl() {
  return KitSdlPickRenderer(MachineFacts()).kind == KitSdlRendererKind::Gpu;
}

SDL_Renderer* KitSdlCreateRenderer(SDL_Window* window, SDL_Surface* picture) {
  KitSdlRendererFacts facts = MachineFacts();
  KitSdlRendererPick pick = KitSdlPickRenderer(facts);
  SDL_Renderer* renderer = nullptr;
  std::string softwareFailure;
  if (pick.kind == KitSdlRendererKind::Software) {
    renderer = CreateSoftware(window, picture, facts.videoDriver, softwareFailure);
  }
  if (renderer == nullptr) {
    KitSdlStderrLoan loan = KitSdlLendStderr();
    renderer = CreateAccelerated(window);
    std::string glRenderer = ReadGlRenderer(renderer);
    NotePrinted(KitSdlReturnStderr(loan));
    // Auto's GPU, as a look found it (this start's, or an earlier one's
    // remembered), that turns out to be a software rasteriser: none is
    // made here, and the window is made anew for software frames; what
    // OpenGL is is what is remembered.
    if (pick.kind == KitSdlRendererKind::Gpu && facts.option == KitSdlRendererOption::Auto &&
        facts.renderDriverHint.empty() && facts.videoDriver == "x11" &&
        KitSdlIsSoftwareRasteriser(glRenderer)) {
      SDL_DestroyRenderer(renderer);
      request.probedGlRenderer = glRenderer;
      request.found = glRenderer;
      request.tookRemembered = false;
      request.corrected = true;
      return nullptr;
    }
    if (!glRenderer.empty()) facts.glRenderer = glRenderer;
  }
  if (KitSdlVerbose()) {
    SayChoice(renderer, pick, softwareFailure, facts.glRenderer);
  }
  return renderer;
}
