#include "System/Random_y.h"

#include <sys/random.h>
#include <unistd.h>

#include <atomic>
#include <chrono>

namespace {

constexpr NativeUInt Golden = 0x9E3779B97F4A7C15ull;

// Constant-initialised: nothing runs at load time.
constinit std::atomic<NativeUInt> GRandSeed{0x853C49E6748FEA9Bull};

NativeUInt Mix(NativeUInt Z) noexcept {
  Z = (Z ^ (Z >> 30)) * 0xBF58476D1CE4E5B9ull;
  Z = (Z ^ (Z >> 27)) * 0x94D049BB133111EBull;
  return Z ^ (Z >> 31);
}

}  // namespace

Integer Random(Integer Range) {
  if (Range <= 0) return 0;
  NativeUInt Z = Mix(GRandSeed.fetch_add(Golden, std::memory_order_relaxed) + Golden);
  // The high half of the 128-bit product is below Range; its bias is at most
  // Range / 2^64.
  return static_cast<Integer>((static_cast<unsigned __int128>(Z) * static_cast<NativeUInt>(Range)) >> 64);
}

NativeUInt getRandSeed() { return GRandSeed.load(std::memory_order_relaxed); }

void setRandSeed(NativeUInt Seed) { GRandSeed.store(Seed, std::memory_order_relaxed); }

void Randomize() {
  NativeUInt Seed = 0;
  if (getrandom(&Seed, sizeof Seed, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof Seed)) {
    auto Now = std::chrono::steady_clock::now().time_since_epoch().count();
    Seed = Mix(static_cast<NativeUInt>(Now) ^ (static_cast<NativeUInt>(getpid()) << 32));
  }
  setRandSeed(Seed);
}
