/*
 * Models the hardware behind the simulated backend: a table of plugged interfaces, the open
 * handles each with a queue of timed frames, the mouse, the dongle and the radio link between
 * them. Methods that lock mutex_ are the entry points; the helpers they call (UpdateDue, Deliver,
 * UpdateLink, the Find functions) expect it held. A write to a vendor interface is handed to the
 * mouse over the cable or to the dongle. Replies and mouse events are queued on every vendor
 * handle of the port, and each handle's due descriptor turns ready when its front frame is due.
 * Plug and Unplug return arrival and removal notices for the caller to raise.
 */
#include "app/device/sim/SimulatorWorld.h"

#include <algorithm>
#include <cstdio>

namespace Zorvane {

using namespace SimulatorProtocol;

namespace {

// Each pair is a usage page and a usage, as HidDeviceInfo reports them. Only the vendor pair marks
// an interface that takes requests.
constexpr std::array<std::uint16_t, 2> kMouseCollection = {0x0001, 0x0002};
constexpr std::array<std::uint16_t, 2> kKeyboardCollection = {0x0001, 0x0006};
constexpr std::array<std::uint16_t, 2> kConsumerCollection = {0x000C, 0x0001};
constexpr std::array<std::uint16_t, 2> kVendorCollection = {kVendorUsagePage, kVendorUsage};

constexpr std::uint16_t kOtherProductId = 0x000A;  // in no catalogue
constexpr std::uint16_t kWiredRelease = 0x0103;
constexpr std::uint16_t kDongleRelease = 0x0105;
constexpr std::uint16_t kOtherRelease = 0x0100;

}  // namespace

SimulatorWorld::SimulatorWorld(const SimulatorModel& model) : model_(model) {}

// --- transport ---------------------------------------------------------------

std::vector<HidDeviceInfo> SimulatorWorld::Enumerate() const {
  std::lock_guard lock(mutex_);
  std::vector<const Interface*> byNode;
  for (const Interface& interface : interfaces_) byNode.push_back(&interface);
  // Sorted by node because nodes are reused after an unplug. Example: wired gets nodes 0 and 1,
  // dongle 2 and 3; unplug and replug wired and it takes 0 and 1 again, yet sits last in
  // interfaces_.
  std::sort(byNode.begin(), byNode.end(), [](const Interface* a, const Interface* b) { return a->node < b->node; });
  std::vector<HidDeviceInfo> list;
  // One entry per collection rather than per interface, all with the interface's path and number.
  // Example: wired and dongle plugged give 1 + 3 entries each, 8 in all.
  for (const Interface* interface : byNode) {
    for (const auto& [usagePage, usage] : interface->collections) {
      HidDeviceInfo info;
      info.path = interface->path;
      info.vendorId = model_.vendorId;
      info.productId = interface->productId;
      info.releaseNumber = interface->release;
      info.usagePage = usagePage;
      info.usage = usage;
      info.interfaceNumber = interface->number;
      list.push_back(info);
    }
  }
  return list;
}

bool SimulatorWorld::IsVendorInterface(const std::string& path) const {
  std::lock_guard lock(mutex_);
  const Interface* interface = FindPath(path);
  return interface && interface->vendor;
}

std::optional<SimulatorWorld::Opened> SimulatorWorld::Open(const std::string& path) {
  std::lock_guard lock(mutex_);
  const Interface* interface = FindPath(path);
  if (!interface) return std::nullopt;
  // Handle ids only grow, so a closed id is not handed out again and a stale id finds nothing.
  int id = nextHandle_++;
  Handle& handle = handles_[id];
  // The handle keeps the interface's serial, not its path: after an unplug and replug the same
  // path names an interface with a new serial, and the old handle stays dead.
  handle.serial = interface->serial;
  handle.vendor = interface->vendor;
  // The descriptor is the handle's due object, which SimulatorHandle offers for polling; it lives
  // until Close erases the handle.
  return Opened{id, interface->vendor, handle.due.Fd()};
}

void SimulatorWorld::Close(int handle) {
  std::lock_guard lock(mutex_);
  // Erasing also discards any frames still queued for this handle.
  handles_.erase(handle);
}

int SimulatorWorld::Write(int handle, const std::uint8_t* data, std::size_t length) {
  std::lock_guard lock(mutex_);
  auto found = handles_.find(handle);
  if (found == handles_.end()) return -1;
  // Null once the interface was unplugged, which makes the write fail below.
  const Interface* interface = FindSerial(found->second.serial);
  // Only the vendor collection has an output report, and only with its id;
  // the device refuses anything else, as a real one stalls the transfer.
  if (!interface || !interface->vendor || !data || length == 0 || length > kFrameLength || data[0] != kReportId)
    return -1;

  // Padded with zeros to a full frame, so a short write reaches the mouse or dongle as a frame
  // with a zero tail; the length check above keeps the copy inside it.
  Frame request(kFrameLength, 0);
  std::copy_n(data, length, request.begin());
  // Over the cable the mouse answers itself. Through the dongle the dongle decides; it may also
  // report a dropped link, which is queued after any reply.
  if (interface->port == SimulatedPort::Wired) {
    if (auto reply = mouse_.Handle(request, SimulatedMouse::Path::Cable)) DeliverReply(SimulatedPort::Wired, *reply);
  } else {
    SimulatedDongle::Outcome outcome = dongle_.Handle(request, mouse_);
    if (outcome.reply) DeliverReply(SimulatedPort::Dongle, *outcome.reply);
    if (outcome.linkDropped) Deliver(SimulatedPort::Dongle, LinkReport(false), Clock::now());
  }
  // The whole length counts as written even when no reply is queued, for example in silent mode.
  return static_cast<int>(length);
}

int SimulatorWorld::Read(int handle, std::uint8_t* data, std::size_t length) {
  std::lock_guard lock(mutex_);
  auto found = handles_.find(handle);
  // -1 for an unknown handle or one whose interface is gone. 0 when nothing is due yet, so the
  // reader waits and polls again.
  if (found == handles_.end() || !FindSerial(found->second.serial)) return -1;
  std::deque<Pending>& queue = found->second.queue;
  // Only the front is checked, which is enough because Deliver keeps each queue in due order.
  if (queue.empty() || queue.front().due > Clock::now()) return 0;
  Frame frame = std::move(queue.front().frame);
  queue.pop_front();
  // Re-arms the due descriptor for the next frame, or clears it when the queue is now empty.
  UpdateDue(found->second);
  // A buffer shorter than the frame gets only its head and the rest of that frame is discarded; a
  // null buffer still uses up the frame.
  std::size_t copied = std::min(length, frame.size());
  if (data) std::copy_n(frame.begin(), copied, data);
  return static_cast<int>(copied);
}

void SimulatorWorld::UpdateDue(Handle& handle) const {
  // Three states: the interface is gone, so the descriptor is due at the clock's epoch and a
  // waiting poll wakes to read -1; the queue is empty, so it is never due; otherwise it is due at
  // the front frame's time.
  if (!FindSerial(handle.serial))
    handle.due.SetDue(Clock::time_point());  // gone: a read says so at once
  else if (handle.queue.empty())
    handle.due.SetDue(std::nullopt);
  else
    handle.due.SetDue(handle.queue.front().due);
}

// --- plugging ----------------------------------------------------------------

std::vector<DeviceNotice> SimulatorWorld::Plug(SimulatedPort port) {
  std::lock_guard lock(mutex_);
  std::vector<DeviceNotice> notices;
  // Plugging a port that is already plugged changes nothing and returns no notices, which the
  // backend reports as false.
  if (plugged_[Index(port)]) return notices;
  plugged_[Index(port)] = true;
  switch (port) {
    case SimulatedPort::Wired:
    case SimulatedPort::Dongle: {
      bool wired = port == SimulatedPort::Wired;
      std::uint16_t product = wired ? model_.wiredProductId : model_.dongleProductId;
      std::uint16_t release = wired ? kWiredRelease : kDongleRelease;
      // Interface 0 carries only the mouse collection and interface 1 the other three, so each
      // port has exactly one vendor interface.
      AddInterface(port, 0, product, release, {kMouseCollection}, notices);
      AddInterface(port, 1, product, release, {kKeyboardCollection, kConsumerCollection, kVendorCollection}, notices);
      // The dongle learns on power-up whether the mouse can be reached at this moment, since
      // UpdateLink skips an unplugged dongle.
      if (!wired) dongle_.PowerUp(MouseReachable());
      break;
    }
    case SimulatedPort::Other:
      // No vendor collection here, so writes to this device always fail and nothing is ever
      // delivered to it.
      AddInterface(port, 0, kOtherProductId, kOtherRelease, {kKeyboardCollection, kConsumerCollection}, notices);
      break;
  }
  return notices;
}

std::vector<DeviceNotice> SimulatorWorld::Unplug(SimulatedPort port) {
  std::lock_guard lock(mutex_);
  std::vector<DeviceNotice> notices;
  if (!plugged_[Index(port)]) return notices;
  plugged_[Index(port)] = false;
  // Notices are built before erasing, while the interfaces are still listed.
  for (const Interface& interface : interfaces_)
    if (interface.port == port) notices.push_back(Notice(DeviceNotice::Kind::Removal, interface));
  std::erase_if(interfaces_, [port](const Interface& interface) { return interface.port == port; });
  // Handles on removed interfaces stay open until closed. Their frames are dropped and their
  // descriptor made due, so a blocked poll wakes and the read returns -1.
  for (auto& [id, handle] : handles_) {
    if (FindSerial(handle.serial)) continue;
    handle.queue.clear();
    UpdateDue(handle);  // waiting reads fail now
  }
  if (port == SimulatedPort::Dongle) dongle_.PowerDown();
  return notices;
}

void SimulatorWorld::AddInterface(SimulatedPort port, int number, std::uint16_t productId, std::uint16_t release,
                                  std::vector<std::array<std::uint16_t, 2>> collections,
                                  std::vector<DeviceNotice>& notices) {
  Interface interface;
  interface.port = port;
  // Serials only grow and name one interface for its whole life, unlike nodes and paths, which
  // come back.
  interface.serial = nextSerial_++;
  // The smallest free node. Example: nodes 0, 1 and 3 in use give 2.
  interface.node = FreeNode();
  interface.number = number;
  interface.productId = productId;
  interface.release = release;
  // Set only when the vendor collection is among this interface's collections.
  interface.vendor = std::find(collections.begin(), collections.end(), kVendorCollection) != collections.end();
  interface.collections = std::move(collections);
  interface.path = "/sim/hidraw" + std::to_string(interface.node);
  interfaces_.push_back(interface);
  notices.push_back(Notice(DeviceNotice::Kind::Arrival, interface));
}

DeviceNotice SimulatorWorld::Notice(DeviceNotice::Kind kind, const Interface& interface) const {
  char text[80];
  // Example: product p, interface 1, node 3 give "HID#VID_xxxx&PID_pppp&MI_01#SIM-HIDRAW3", with
  // the model's vendor id in place of xxxx.
  std::snprintf(text, sizeof text, "HID#VID_%04X&PID_%04X&MI_%02X#SIM-HIDRAW%d", model_.vendorId, interface.productId,
                interface.number, interface.node);
  return DeviceNotice{kind, text, interface.path};
}

int SimulatorWorld::FreeNode() const {
  // The loop ends, because at most interfaces_.size() nodes can be taken.
  for (int node = 0;; ++node) {
    bool used = std::any_of(interfaces_.begin(), interfaces_.end(),
                            [node](const Interface& interface) { return interface.node == node; });
    if (!used) return node;
  }
}

const SimulatorWorld::Interface* SimulatorWorld::FindPath(const std::string& path) const {
  for (const Interface& interface : interfaces_)
    if (interface.path == path) return &interface;
  return nullptr;
}

const SimulatorWorld::Interface* SimulatorWorld::FindSerial(int serial) const {
  for (const Interface& interface : interfaces_)
    if (interface.serial == serial) return &interface;
  return nullptr;
}

// The first vendor interface of the port; Plug gives each port at most one.
const SimulatorWorld::Interface* SimulatorWorld::VendorInterface(SimulatedPort port) const {
  for (const Interface& interface : interfaces_)
    if (interface.port == port && interface.vendor) return &interface;
  return nullptr;
}

// --- the mouse and its link --------------------------------------------------

void SimulatorWorld::SetMousePower(bool on) {
  std::lock_guard lock(mutex_);
  // Reachability is compared before and after, so UpdateLink runs only on a real change; switching
  // the mouse on twice leaves the link alone.
  bool reachable = MouseReachable();
  mouse_.SetPoweredOn(on);
  if (MouseReachable() != reachable) UpdateLink();
}

void SimulatorWorld::SetMouseInRange(bool inRange) {
  std::lock_guard lock(mutex_);
  bool reachable = MouseReachable();
  inRange_ = inRange;
  if (MouseReachable() != reachable) UpdateLink();
}

// Only on a change of reachability: a pairing dongle takes a mouse that
// comes within reach, not one that merely is.
void SimulatorWorld::UpdateLink() {
  // Without a plugged dongle nothing is recorded here; a dongle plugged later gets the current
  // reachability through PowerUp.
  if (!plugged_[Index(SimulatedPort::Dongle)]) return;
  Clock::time_point now = Clock::now();
  SimulatedDongle::LinkChange change = dongle_.SetMouseReachable(MouseReachable());
  switch (change) {
    case SimulatedDongle::LinkChange::None:
      break;
    case SimulatedDongle::LinkChange::Lost:
      Deliver(SimulatedPort::Dongle, LinkReport(false), now);
      break;
    case SimulatedDongle::LinkChange::Linked:
    case SimulatedDongle::LinkChange::Paired:
      // The link report first: the host re-enumerates on the link event,
      // and a report after it would go to a closed handle.
      Deliver(SimulatedPort::Dongle, LinkReport(true), now);
      // The mouse's own link event follows, flagged when the change was a new pairing.
      Deliver(SimulatedPort::Dongle, SimulatedMouse::LinkEvent(change == SimulatedDongle::LinkChange::Paired), now);
      break;
  }
}

std::optional<SimulatedPort> SimulatorWorld::MouseRoute() const {
  // With a cable the mouse reports over USB, else over the air.
  if (plugged_[Index(SimulatedPort::Wired)]) return SimulatedPort::Wired;
  // Over the air only while the dongle holds a link; a plugged cable wins even when it does.
  if (plugged_[Index(SimulatedPort::Dongle)] && dongle_.IsLinked()) return SimulatedPort::Dongle;
  return std::nullopt;
}

bool SimulatorWorld::SendFromMouse(const Frame& event) {
  std::optional<SimulatedPort> route = MouseRoute();
  // With no route the event is lost and the caller gets false.
  if (!route) return false;
  Deliver(*route, event, Clock::now());
  return true;
}

bool SimulatorWorld::PressDpiButton() {
  std::lock_guard lock(mutex_);
  if (!MouseAwake()) return false;
  // The mouse call runs before the route is checked, so whatever it changes in the mouse holds
  // even when no port carries the event.
  return SendFromMouse(mouse_.PressDpiButton());
}

bool SimulatorWorld::SetBattery(int level, bool charging) {
  std::lock_guard lock(mutex_);
  // Unlike the button methods this has no MouseAwake check, and the mouse takes the new level even
  // when no route carries the report.
  return SendFromMouse(mouse_.SetBattery(level, charging));
}

bool SimulatorWorld::PressPcActionButton(int type, int value) {
  std::lock_guard lock(mutex_);
  if (!MouseAwake()) return false;
  return SendFromMouse(SimulatedMouse::PcActionEvent(type, value));
}

bool SimulatorWorld::WakeMouse() {
  std::lock_guard lock(mutex_);
  if (!MouseAwake()) return false;
  return SendFromMouse(SimulatedMouse::WakeEvent());
}

// --- replies -----------------------------------------------------------------

void SimulatorWorld::Deliver(SimulatedPort port, const Frame& frame, Clock::time_point due) {
  const Interface* interface = VendorInterface(port);
  if (!interface) return;
  for (auto& [id, handle] : handles_) {
    // Every open vendor handle of the interface gets its own copy, so two readers each see every
    // frame.
    if (handle.serial != interface->serial || !handle.vendor) continue;
    // A frame is never due before the one ahead of it. Example: a slow reply due at now+300 ms
    // followed by an event due now makes the event wait until now+300 ms as well.
    Clock::time_point at = handle.queue.empty() ? due : std::max(due, handle.queue.back().due);
    handle.queue.push_back({frame, at});
    // Only a frame that becomes the front changes the due time; Read re-arms it for the frames
    // behind.
    if (handle.queue.size() == 1) UpdateDue(handle);
  }
}

void SimulatorWorld::DeliverReply(SimulatedPort port, const Frame& reply) {
  switch (mode_) {
    case ResponseMode::Normal:
      Deliver(port, reply, Clock::now());
      break;
    case ResponseMode::Slow:
      Deliver(port, reply, Clock::now() + slowDelay_);
      break;
    // The reply is dropped while the request still counts as written.
    case ResponseMode::Silent:
      break;
    case ResponseMode::Junk:
      // Replaced by junk that is told the reply's second byte, so the junk never carries that same
      // byte there.
      Deliver(port, Junk(reply[1]), Clock::now());
      break;
  }
}

SimulatorProtocol::Frame SimulatorWorld::Junk(std::uint8_t command) {
  std::uniform_int_distribution<int> byte(0, 255);
  auto draw = [&] { return static_cast<std::uint8_t>(byte(random_)); };
  Frame junk(kFrameLength);
  for (std::uint8_t& value : junk) value = draw();
  // The three kinds take turns over the calls: a foreign report id, a truncated frame, then the
  // right id with a different second byte.
  switch (junkKind_++ % 3) {
    case 0:  // another report id
      while (junk[0] == kReportId || junk[0] == kLinkReportId) junk[0] = draw();
      break;
    case 1:  // cut short
      junk[0] = kReportId;
      // 1 to 40 bytes: the draw modulo 40 is 0 to 39, plus one. A single byte has no second byte
      // to screen.
      junk.resize(1 + static_cast<std::size_t>(byte(random_) % 40));
      break;
    default:  // the right id, answering some other command
      junk[0] = kReportId;
      break;
  }
  // Never an event or a link report: garbage must not make the host act.
  if (junk.size() > 1)
    while (junk[1] == command || junk[1] == kEventMark) junk[1] = draw();
  return junk;
}

// --- settings ----------------------------------------------------------------

void SimulatorWorld::SetResponseMode(ResponseMode mode, std::chrono::milliseconds slowDelay) {
  std::lock_guard lock(mutex_);
  // Applies to replies queued from now on; frames already queued keep their due times.
  mode_ = mode;
  slowDelay_ = slowDelay;
}

SimulatorSnapshot SimulatorWorld::Snapshot() const {
  std::lock_guard lock(mutex_);
  SimulatorSnapshot snapshot;
  snapshot.mouse = mouse_.State();
  snapshot.wiredPlugged = plugged_[Index(SimulatedPort::Wired)];
  snapshot.donglePlugged = plugged_[Index(SimulatedPort::Dongle)];
  snapshot.otherPlugged = plugged_[Index(SimulatedPort::Other)];
  snapshot.mouseInRange = inRange_;
  snapshot.linked = dongle_.IsLinked();
  snapshot.paired = dongle_.IsPaired();
  snapshot.pairing = dongle_.IsPairing();
  snapshot.dongleFirmwareMajorMinor = dongle_.FirmwareMajorMinor();
  snapshot.dongleFirmwareBuild = dongle_.FirmwareBuild();
  snapshot.responseMode = mode_;
  // Counts every handle not yet closed, including those whose interface is gone.
  snapshot.openHandles = static_cast<int>(handles_.size());
  return snapshot;
}

}  // namespace Zorvane
