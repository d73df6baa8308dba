// The nights of the outputs other than the screen's.  The scene is one per
// process, and only this process may show anything on a locked session, so
// each further output gets a helper process (started by whoever listens to
// the nights) that draws its night into a frame shared with this one; this
// process copies out the boxes the helper names and shows them on that
// output's surface, paced by its frame callbacks as the screen's frame is.
// A helper that goes leaves its output black, still covered or locked, and
// a new helper is asked for a few times before the output stays black.
#include <algorithm>

#include "platform/backend/wayland/wayland_backend_impl.h"

namespace platform::wayland {
namespace {

// How many times an output's night is made again after its helper went.
constexpr int kMostNightRestarts = 3;

}  // namespace

// Made for the size the output was configured to; a size outside what a
// shared frame may have leaves the output black.
void WaylandBackend::StartNight(OutputSurface& surface) {
  if (!nightsChanged_ || surface.isScreen || !surface.configured) return;
  surface.night = SharedFrameReceiver::Make(surface.width, surface.height);
  surface.nightNumber = surface.night != nullptr ? nextNightNumber_++ : 0;
  surface.nightWidth = surface.night != nullptr ? surface.width : 0;
  surface.nightHeight = surface.night != nullptr ? surface.height : 0;
  surface.nightFrame.assign(static_cast<std::size_t>(surface.nightWidth) * surface.nightHeight, 0);
  ShowChanged(surface, nullptr, 0, true);
  TellNights();
}

// Black, and a new helper while restarts are left.
void WaylandBackend::EndNight(OutputSurface& surface) {
  surface.night.reset();
  surface.nightNumber = 0;
  std::fill(surface.nightFrame.begin(), surface.nightFrame.end(), 0u);
  ShowChanged(surface, nullptr, 0, true);
  if (surface.nightRestarts < kMostNightRestarts) {
    ++surface.nightRestarts;
    StartNight(surface);
  } else {
    TellNights();
  }
}

// The helpers' ends of new nights are handed over during the call and then
// closed here, so that a helper's end is the only one left and its going
// shows as the socket closing.
void WaylandBackend::TellNights() {
  if (!nightsChanged_) return;
  std::vector<OutputNight> nights;
  for (const auto& surface : surfaces_) {
    if (surface->night == nullptr) continue;
    nights.push_back(OutputNight{surface->nightNumber, surface->night->Width(), surface->night->Height(),
                                 surface->night->DrawerFrameFd(), surface->night->DrawerChannelFd()});
  }
  // An empty list would end every helper, as the saver's end does; with
  // surfaces still up the list is only empty when every night is gone too.
  nightsChanged_(nights);
  for (const auto& surface : surfaces_) {
    if (surface->night != nullptr) surface->night->CloseDrawerEnds();
  }
}

void WaylandBackend::EndAllNights() {
  bool any = false;
  for (const auto& surface : surfaces_) {
    any = any || surface->nightNumber != 0;
    surface->night.reset();
    surface->nightNumber = 0;
  }
  if (any && nightsChanged_) nightsChanged_({});
}

void WaylandBackend::AddNightFds(std::vector<pollfd>& fds) const {
  for (const auto& surface : surfaces_) {
    if (surface->night != nullptr) fds.push_back(pollfd{surface->night->ChannelFd(), POLLIN, 0});
  }
}

// Called after every wait: a read that finds nothing costs one call.  A
// night ended here may start a new one, which only adds to the surfaces'
// nights; the list of surfaces itself stays as it is.
void WaylandBackend::ReadNights() {
  for (const auto& surface : surfaces_) {
    if (surface->night == nullptr) continue;
    nightChanges_.clear();
    switch (surface->night->Receive(surface->nightFrame, nightChanges_)) {
      case SharedFrameReceiver::Outcome::Nothing: break;
      case SharedFrameReceiver::Outcome::Changed:
        ShowChanged(*surface, nightChanges_.data(), static_cast<int>(nightChanges_.size()), false);
        break;
      case SharedFrameReceiver::Outcome::Gone: EndNight(*surface); break;
    }
  }
}

}  // namespace platform::wayland
