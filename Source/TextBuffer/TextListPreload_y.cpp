#include "TextBuffer/TextListPreload_y.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>

#include "IO/FileStamp_y.h"
#include "IO/URLSyntax_y.h"
#include "System/ThreadSynchronizer_y.h"
#include "XML/XMLParser_xT.h"

namespace {

// Whether the text's first character other than blank space, within its
// first lines, opens markup.
bool BeginsWithTag(TxTextItems& Items) {
  constexpr Int64 LookedAtLines = 64;
  for (Int64 L = 1; L <= std::min<Int64>(Items.getCount(), LookedAtLines); ++L) {
    const TyTextUTF16& T = Items.Unchecked(L)->TextUTF16;
    for (Integer I = 0; I < T.Count; ++I) {
      const Char C = T.P[I];
      if (C != u' ' && C != u'\t') return C == u'<';
    }
  }
  return false;
}

// Brings every line's XML scanner states and the nesting sums of the whole
// blocks up to date in the loaded list, when its text begins with a tag.
// The store keeps Fill for its later scans when KeepFill is set.
void ScanMarkupStates(TxTextList& List, const IxTextItems::TyStateFill& Fill, bool KeepFill) {
  auto* Items = dynamic_cast<TxTextItems*>(List.getTextItems().get());
  if (!Items || !BeginsWithTag(*Items)) return;
  Items->setStateFill(Fill);
  Items->ScanStatesUpTo(static_cast<Integer>(Items->getCount()), New<TxXMLParser>());
  if (!KeepFill) Items->setStateFill(nullptr);
  Items->NestingBlocksUpTo(Items->getCount());
}

// The fill and the load scan of the documents' loads (SetMarkupLoadStateFill).
std::mutex LoadFillLock;
IxTextItems::TyStateFill LoadFill;
TyLoadScan LoadLoadScan;

// One file's preload. The thread writes the results, then sets Done under
// the registry's lock; the taker reads them only after seeing Done.
struct TyPreload {
  Ref<IyURL> URL;
  String Key;
  TyFileStamp Stamp;
  Ref<TxTextList> List;
  bool BOM = false, EncodingFixed = false;
  Ref<IyEncoding> Encoding;
  String MIME, NL;
  std::exception_ptr Error;
  bool Done = false;
  IxTextItems::TyStateFill XMLStates;
  TyLoadScan LoadScan;
  // The list's ID source while it loads: the taker gives the lines IDs of
  // its own document's source.
  Int64 NextID = 1;
  Int64 CreateIDs(Int64 Count) {
    const Int64 First = NextID;
    NextID += Count;
    return First;
  }

  void Load() noexcept {
    try {
      const Ref<TxTextList> L = New<TxTextList>();
      L->setOnCreateUniqueID(TxCreateUniqueIDEvent::Of<&TyPreload::CreateIDs>(this));
      {
        const CyLoadScanScope Scope(XMLStates ? LoadScan : TyLoadScan{});
        L->LoadFromURL__PARALLEL__(URL, nullptr, BOM, Encoding, EncodingFixed, MIME, NL);
      }
      L->setOnCreateUniqueID(nullptr);
      if (XMLStates) ScanMarkupStates(*L, XMLStates, false);
      List = L;
    } catch (...) {
      Error = std::current_exception();
    }
  }
};

struct TyPreloads {
  std::mutex Lock;
  std::condition_variable Changed;
  // The preloads not taken yet, in order.
  std::vector<std::shared_ptr<TyPreload>> Pending;
  // The thread has preloads left to run; Stop: it runs no further one.
  bool Running = false, Stop = false;
};

TyPreloads& Preloads() {
  static TyPreloads P;
  return P;
}

class CyTextListPreloadThread final : public CyThread {
 public:
  explicit CyTextListPreloadThread(std::vector<std::shared_ptr<TyPreload>> Work) : _Work(std::move(Work)) {}

 protected:
  void Execute() override {
    TyPreloads& R = Preloads();
    for (const std::shared_ptr<TyPreload>& P : _Work) {
      {
        std::lock_guard<std::mutex> L(R.Lock);
        if (R.Stop) break;
      }
      P->Load();
      {
        std::lock_guard<std::mutex> L(R.Lock);
        P->Done = true;
      }
      R.Changed.notify_all();
    }
    _Work.clear();
    {
      std::lock_guard<std::mutex> L(R.Lock);
      R.Running = false;
    }
    R.Changed.notify_all();
  }

 private:
  std::vector<std::shared_ptr<TyPreload>> _Work;
};

}  // namespace

void StartTextListPreloads(const std::vector<Ref<IyURL>>& URLs, IxTextItems::TyStateFill XMLStates,
                           TyLoadScan LoadScan) {
  DiscardTextListPreloads();
  std::vector<std::shared_ptr<TyPreload>> Work;
  for (const Ref<IyURL>& URL : URLs) {
    if (!URL) continue;
    const String Key = URL->getToStr();
    if (!CyURLSyntax::IsLocalURL(Key)) continue;
    bool Known = false;
    for (const std::shared_ptr<TyPreload>& P : Work) Known = Known || P->Key == Key;
    if (Known) continue;
    // Read before the load, so that a change while it reads counts too. A
    // pipe or device has no size: it is left to its document.
    const TyFileStamp Stamp = ReadFileStamp(URL);
    if (!Stamp.Exists || Stamp.Size < TextListPreloadMinBytes) continue;
    auto P = std::make_shared<TyPreload>();
    P->URL = URL;
    P->Key = Key;
    P->Stamp = Stamp;
    P->XMLStates = XMLStates;
    P->LoadScan = LoadScan;
    Work.push_back(std::move(P));
  }
  if (Work.empty()) return;
  TyPreloads& R = Preloads();
  {
    std::lock_guard<std::mutex> L(R.Lock);
    R.Pending = Work;
    R.Running = true;
  }
  const Ref<CyTextListPreloadThread> Thread = New<CyTextListPreloadThread>(std::move(Work));
  Thread->Start(true);
  if (!Thread->getIsThreaded()) {
    // No thread: every document loads its file itself.
    std::vector<std::shared_ptr<TyPreload>> Dropped;
    {
      std::lock_guard<std::mutex> L(R.Lock);
      Dropped.swap(R.Pending);
      R.Running = false;
    }
  }
}

bool TakeTextListPreload(const Ref<IyURL>& URL, TxTextList& Into, bool& BOM, Ref<IyEncoding>& Encoding,
                         bool& EncodingFixed, String& MIME, String& NL) {
  if (!URL) return false;
  TyPreloads& R = Preloads();
  std::shared_ptr<TyPreload> P;
  {
    std::unique_lock<std::mutex> L(R.Lock);
    if (R.Pending.empty()) return false;
    const String Key = URL->getToStr();
    for (auto It = R.Pending.begin(); It != R.Pending.end(); ++It) {
      if ((*It)->Key != Key) continue;
      P = *It;
      R.Pending.erase(It);
      break;
    }
    if (!P) return false;
    R.Changed.wait(L, [&] { return P->Done || !R.Running; });
    if (!P->Done) return false;
  }
  if (!(ReadFileStamp(URL) == P->Stamp)) return false;
  if (P->Error) std::rethrow_exception(P->Error);
  Into.TakeLoadedLines(*P->List);
  BOM = P->BOM;
  Encoding = P->Encoding;
  EncodingFixed = P->EncodingFixed;
  MIME = P->MIME;
  NL = P->NL;
  return true;
}

bool WaitForTextListPreloads(std::chrono::milliseconds Limit) noexcept {
  TyPreloads& R = Preloads();
  std::unique_lock<std::mutex> L(R.Lock);
  return R.Changed.wait_for(L, Limit, [&] { return !R.Running; });
}

void DiscardTextListPreloads() noexcept {
  TyPreloads& R = Preloads();
  std::vector<std::shared_ptr<TyPreload>> Dropped;
  {
    std::unique_lock<std::mutex> L(R.Lock);
    R.Stop = true;
    R.Changed.wait(L, [&] { return !R.Running; });
    R.Stop = false;
    Dropped.swap(R.Pending);
  }
  // The lists go here, outside the lock (their lines on the crusher's thread).
}

void SetMarkupLoadStateFill(IxTextItems::TyStateFill Fill, TyLoadScan LoadScan) {
  std::lock_guard<std::mutex> Lock(LoadFillLock);
  LoadFill = std::move(Fill);
  LoadLoadScan = LoadFill ? LoadScan : TyLoadScan{};
}

void ScanMarkupStatesOfLoad(TxTextList& List, const std::function<void()>& Load) {
  IxTextItems::TyStateFill Fill;
  TyLoadScan Scan;
  {
    std::lock_guard<std::mutex> Lock(LoadFillLock);
    Fill = LoadFill;
    Scan = LoadLoadScan;
  }
  {
    const CyLoadScanScope Scope(Scan);
    Load();
  }
  if (Fill) ScanMarkupStates(List, Fill, true);
}
