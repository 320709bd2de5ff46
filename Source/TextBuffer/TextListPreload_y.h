// Loads begun before their documents exist. The program starts loading the
// large local files named on its command line on a thread of its own as
// soon as it has read the command line, while the Java host and the GUI
// start; the document that opens such a file later takes the loaded lines
// over (TxTextList::TakeLoadedLines) instead of reading the file again.
//
// A preload is exactly the load a new document makes of its URL: the
// file's encoding detected, no error handler (bytes that do not decode are
// replaced and counted). Its failure is kept and raised again to the
// taker, so the document reports it as its own load would have. Each
// preload is taken at most once, and only while the file still has the
// size and time it had when the preload began; else the taker loads the
// file itself. The preloads run one after the other, in the order given;
// those never taken are dropped by DiscardTextListPreloads.
//
// Only local files of 1 MiB or more are preloaded, one after the other on a
// thread of their own, while the Java host and the GUI start.
//
// A preloaded text that begins with a tag (after blank space) gets the XML
// scanner's line states and nesting sums on that thread too, through the
// state fill the caller gives (the editor's XML colouring would scan them
// after the window's first paint, and a smart completion or a walk over
// the structure waits for them before): the taker's store keeps them. Any
// other text is left unscanned.
#pragma once

#include <chrono>
#include <functional>
#include <vector>

#include "TextBuffer/TextList_xT.h"
#include "TextBuffer/TextListLoader_y.h"

// Files smaller than this load faster than a thread starts: they are left
// to their documents.
constexpr Int64 TextListPreloadMinBytes = 1 << 20;

// Begins preloading those of URLs that are local files of at least
// TextListPreloadMinBytes (each URL once), in order, on a thread of their
// own. Preloads still pending are discarded first. XMLStates fills the
// scanner states of a text that begins with a tag (nil: none is scanned);
// with XMLStates, LoadScan (when given) computes them while the load fills
// the records instead.
void StartTextListPreloads(const std::vector<Ref<IyURL>>& URLs, IxTextItems::TyStateFill XMLStates = nullptr,
                           TyLoadScan LoadScan = {});

// Whether a preload of URL (the same URL text) is pending: waits for it to
// finish and, when it loaded and the file is unchanged, moves its lines into
// Into, sets the load's results (as LoadFromURL__PARALLEL__ does) and
// answers true; when it failed and the file is unchanged, raises its error.
// False when there is no such preload or the file changed: the caller loads.
bool TakeTextListPreload(const Ref<IyURL>& URL, TxTextList& Into, bool& BOM, Ref<IyEncoding>& Encoding,
                         bool& EncodingFixed, String& MIME, String& NL);

// Waits until no preload runs any more (all done, stopped or none begun),
// at most Limit; true when none runs. For work that can wait for the
// loads, so as not to take processor time from them.
bool WaitForTextListPreloads(std::chrono::milliseconds Limit) noexcept;

// Stops the preloads not begun yet, waits for the running one and drops
// every preload not taken.
void DiscardTextListPreloads() noexcept;

// The fill ScanMarkupStatesOfLoad scans with (the XML colouring's, set by
// its start-up; nil, the default, scans nothing) and the load scan it runs
// while the load fills the records (none given: the fill scans after it).
void SetMarkupLoadStateFill(IxTextItems::TyStateFill Fill, TyLoadScan LoadScan = {});

// A document's own load of a file or a stream (not a preload; a text from
// memory keeps the editor's pending scan) scans its lines as a preload
// does, right after they are loaded: a text that begins
// with a tag gets every line's XML scanner states and the nesting sums of
// its blocks through the fill SetMarkupLoadStateFill gave (on the worker
// pool), and its store keeps the fill, as the editor's XML colouring sets
// it. The editor then opens it with no scan pending, so that the first key
// that needs the whole document's balance (a smart completion) reads it
// instead of scanning every line. Any other text is left unscanned. Load
// runs the load itself: with a load scan set, the states are computed while
// it fills the records, their text still in the cache.
void ScanMarkupStatesOfLoad(TxTextList& List, const std::function<void()>& Load);
