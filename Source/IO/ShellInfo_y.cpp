#include "IO/ShellInfo_y.h"

#include <atomic>

namespace {
class CyHeadlessShellInfo : public IShellInfoProvider {
 public:
  Integer FileImageIndex(StringView, bool) override { return 0; }
  String FileTypeName(StringView) override { return String(); }
  Integer FolderImageIndex(bool) override { return 0; }
  String FolderTypeName() override { return String(); }
  Integer ItemImageIndex(StringView, bool) override { return 0; }
  String ItemDisplayName(StringView ItemPath) override { return ShellItemLastName(ItemPath); }
};

CyHeadlessShellInfo Headless;
std::atomic<IShellInfoProvider*> Registered{nullptr};
}  // namespace

String ShellItemLastName(StringView ItemPath) {
  if (ItemPath == DesktopShellPath) return u"Desktop";
  StringView Name = ItemPath;
  if (!Name.empty() && Name.back() == u'/') Name.remove_suffix(1);
  size_t S = Name.rfind(u'/');
  if (S != StringView::npos && S + 1 < Name.size()) Name.remove_prefix(S + 1);
  return String(Name.empty() ? ItemPath : Name);
}

IShellInfoProvider& ShellInfoProvider() {
  IShellInfoProvider* P = Registered.load(std::memory_order_acquire);
  return P ? *P : Headless;
}

IShellInfoProvider* SetShellInfoProvider(IShellInfoProvider* Provider) {
  return Registered.exchange(Provider, std::memory_order_acq_rel);
}
