// SPDX-License-Identifier: GPL-3.0-or-later
// Frame pacing for the SDL2 kit: 60 frames a second, from the display's
// retrace where that paces truly, else by sleeping to an absolute deadline.
// Nothing spins: an idle game should cost next to no CPU.
#include "platform/kit_sdl_pacing.h"

#include <SDL2/SDL.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "platform/kit_sdl.h"

namespace {

constexpr std::int64_t NanosecondsPerSecond = 1'000'000'000;
constexpr std::int64_t FramesPerSecond = 60;
// Falling this many frames behind drops the missed frames for good.
constexpr std::int64_t FarBehindFrames = 5;
// One wake-up a frame: nothing is gained by letting the kernel gather it
// with others, and the default slack of 50 µs would be added to every one.
constexpr unsigned long TimerSlackNanoseconds = 1'000;
// A frame's work is a fraction of a millisecond. Asked for a slice that
// short, a kernel that schedules by deadline (Linux 6.12 and later) runs
// the woken frame at once even when other programs keep every core busy;
// older kernels ignore it.
constexpr std::uint64_t SliceNanoseconds = 100'000;
// Frames counted before judging whether vsync really paces us, and the
// least share of the expected time they may take; emulated vsync can run
// a few percent fast.
constexpr int VsyncCheckFrames = 60;
constexpr double VsyncLeastShare = 0.97;

struct Pacing {
  bool on = true;
  bool vsync = false;
  KitSdlFrameClock clock;
  std::int64_t checkStart = 0;
  int checkFrames = 0;
  // Timer slack before KitInit lowered it; 0 while not lowered.
  int savedSlack = 0;
  // The slice asked for before KitInit shortened it, if it did.
  bool sliceShortened = false;
  std::uint64_t savedSlice = 0;
};

Pacing pacing;

std::int64_t FrameTime(std::int64_t frames) {
  return frames * NanosecondsPerSecond / FramesPerSecond;
}

bool DisplayIs60Hz() {
  SDL_Window* window = KitSdlWindow();
  int display = window != nullptr ? SDL_GetWindowDisplayIndex(window) : -1;
  SDL_DisplayMode mode;
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) {
    return false;
  }
  // 59.94 Hz panels report 59 or 60; the game then runs 0.1% slow.
  return mode.refresh_rate >= 59 && mode.refresh_rate <= 61;
}

// A software renderer's frames are not tied to the retrace: at best it
// would sleep, and the limiter sleeps to the nanosecond.
bool RendererIsAccelerated() {
  SDL_RendererInfo info;
  return SDL_GetRendererInfo(KitSdlRenderer(), &info) == 0 &&
         (info.flags & SDL_RENDERER_ACCELERATED) != 0;
}

void RestartClock() {
  pacing.clock = KitSdlFrameClock{};
  pacing.checkFrames = 0;
}

void SleepUntil(std::int64_t deadline) {
  timespec until{static_cast<time_t>(deadline / NanosecondsPerSecond),
                 static_cast<long>(deadline % NanosecondsPerSecond)};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
  }
}

// Some drivers accept vsync yet return at once (a hidden window, a
// virtual display); the limiter then takes over.
void CheckVsyncPaces(std::int64_t now) {
  if (pacing.checkFrames == 0) {
    pacing.checkStart = now;
  }
  if (++pacing.checkFrames <= VsyncCheckFrames) {
    return;
  }
  std::int64_t took = now - pacing.checkStart;
  pacing.checkFrames = 0;
  if (static_cast<double>(took) <
      static_cast<double>(FrameTime(VsyncCheckFrames)) * VsyncLeastShare) {
    SDL_RenderSetVSync(KitSdlRenderer(), 0);
    pacing.vsync = false;
    RestartClock();
  }
}

// The kernel's struct sched_attr as first laid out; glibc 2.36 has no
// declaration of it, and the kernel's header clashes with <sched.h>.
struct SchedulingAttributes {
  std::uint32_t size = sizeof(SchedulingAttributes);
  std::uint32_t policy = 0;
  std::uint64_t flags = 0;
  std::int32_t nice = 0;
  std::uint32_t priority = 0;
  std::uint64_t runtime = 0;
  std::uint64_t deadline = 0;
  std::uint64_t period = 0;
};

bool SetSlice(std::uint64_t slice, std::uint64_t* before) {
  SchedulingAttributes attributes;
  if (syscall(SYS_sched_getattr, 0, &attributes, sizeof attributes, 0) != 0 ||
      attributes.policy != SCHED_OTHER) {
    return false;
  }
  *before = attributes.runtime;
  attributes.size = sizeof attributes;
  attributes.runtime = slice;
  return syscall(SYS_sched_setattr, 0, &attributes, 0) == 0;
}

}  // namespace

std::int64_t KitSdlNow() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return std::int64_t{now.tv_sec} * NanosecondsPerSecond + now.tv_nsec;
}

// Deadlines count from a fixed start, so the rounding of 1/60 s never
// adds up.
std::int64_t KitSdlNextDeadline(KitSdlFrameClock& clock, std::int64_t now) {
  if (!clock.started) {
    clock = KitSdlFrameClock{true, now, 0};
  }
  ++clock.frames;
  std::int64_t deadline = clock.start + FrameTime(clock.frames);
  if (now > deadline + FrameTime(FarBehindFrames)) {
    clock = KitSdlFrameClock{true, now, 0};
    return now;
  }
  return deadline;
}

void KitSdlSetPacing(bool on) {
  pacing.on = on;
  if (KitSdlRenderer() != nullptr) {
    KitSdlChoosePacing();
  }
}

void KitSdlStartPacing() {
  int slack = prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
  if (slack > 0 && prctl(PR_SET_TIMERSLACK, TimerSlackNanoseconds, 0, 0, 0) == 0) {
    pacing.savedSlack = slack;
  }
  pacing.sliceShortened = SetSlice(SliceNanoseconds, &pacing.savedSlice);
  KitSdlChoosePacing();
}

void KitSdlStopPacing() {
  if (pacing.savedSlack > 0) {
    prctl(PR_SET_TIMERSLACK, static_cast<unsigned long>(pacing.savedSlack), 0, 0, 0);
  }
  std::uint64_t ours = 0;
  if (pacing.sliceShortened) {
    SetSlice(pacing.savedSlice, &ours);
  }
  bool on = pacing.on;
  pacing = Pacing{};
  pacing.on = on;
}

// Vsync gives the smoothest 60 frames, but only a 60 Hz display paces
// at the game's rate; any other display uses the limiter.
void KitSdlChoosePacing() {
  SDL_Renderer* renderer = KitSdlRenderer();
  bool wanted = pacing.on && RendererIsAccelerated() && DisplayIs60Hz();
  pacing.vsync = wanted && SDL_RenderSetVSync(renderer, 1) == 0;
  if (!pacing.vsync) {
    SDL_RenderSetVSync(renderer, 0);
  }
  RestartClock();
}

// The frame is presented first and the wait comes after, so the game's
// frames keep an even pace however long a present takes. With vsync the
// present itself waited; a frame that showed nothing new is paced by the
// limiter, its deadline counted from the last retrace.
void KitSdlPaceFrame(bool presented) {
  if (!pacing.on) {
    return;
  }
  if (pacing.vsync && presented) {
    pacing.clock = KitSdlFrameClock{true, KitSdlNow(), 0};
  } else {
    SleepUntil(KitSdlNextDeadline(pacing.clock, KitSdlNow()));
  }
  if (pacing.vsync) {
    CheckVsyncPaces(KitSdlNow());
  }
}
