// The documents of the benchmarks that measure the program's main window:
// the text store's 100 MB document (seeded, written to a temporary folder
// at first use) and a 100 KB document cut from its start, opened in the
// main window's editor group through the application command object, and
// closed and freed again outside the measured time.
#pragma once

#include <stdlib.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

#include "App/Commands/Files_y.h"
#include "App/MainWindow/MainToolWindow_y.h"
#include "BenchDisplay.h"
#include "BenchInputs.h"
#include "BenchKeyLatency.h"
#include "BenchReleases.h"
#include "Editor/Editor_xT.h"
#include "IO/URL_y.h"
#include "Platform/Gui/EventLoop_y.h"
#include "Platform/Gui/GuiWindow_y.h"

namespace BenchWindowDocuments {

// An XML bound to its XML Schema by xml-model: Entries entries under the
// root, one line each; with Invalid, that many of their values (spread
// evenly) break the schema's integer type. The schema goes to SchemaPath
// beside it (named in the document by its file name).
inline void WriteSchemaBound(const std::string& SchemaPath, const std::string& DocumentPath, int Entries, int Invalid) {
  std::ofstream(SchemaPath, std::ios::binary | std::ios::trunc)
      << "<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'>\n"
         "  <xs:element name='catalog'><xs:complexType><xs:sequence>\n"
         "    <xs:element name='entry' maxOccurs='unbounded'><xs:complexType><xs:simpleContent>\n"
         "      <xs:extension base='xs:string'><xs:attribute name='n' type='xs:integer'/></xs:extension>\n"
         "    </xs:simpleContent></xs:complexType></xs:element>\n"
         "  </xs:sequence></xs:complexType></xs:element>\n"
         "</xs:schema>\n";
  std::ofstream Out(DocumentPath, std::ios::binary | std::ios::trunc);
  Out << "<?xml-model href='" << SchemaPath.substr(SchemaPath.rfind('/') + 1)
      << "' schematypens='http://www.w3.org/2001/XMLSchema'?>\n<catalog>\n";
  const int Every = Invalid > 0 ? Entries / Invalid : 0;
  for (int I = 0; I < Entries; ++I)
    Out << "  <entry n=\"" << (Every && I % Every == Every / 2 ? "x" : "") << I << "\">a line of text, number " << I
        << "</entry>\n";
  Out << "</catalog>\n";
}

// The files the benchmarks write into their temporary folder, which goes
// with them when the program ends (each run writes some 130 MB).
inline constexpr const char* Files[] = {"big.xml", "small.xml", "bound.xsd", "bound.xml", "bound100.xml"};

inline std::string& Folder() {
  static std::string Made;
  return Made;
}

inline void RemoveFolder() {
  if (Folder().empty()) return;
  for (const char* Name : Files) unlink((Folder() + "/" + Name).c_str());
  rmdir(Folder().c_str());
}

// A file of the benchmark's temporary folder.
inline std::string Path(const char* Name) {
  static const std::string Made = [] {
    char Template[] = "/var/tmp/tavrix-window-bench-XXXXXX";
    if (const char* F = mkdtemp(Template)) {
      Folder() = F;
      std::atexit(RemoveFolder);
      return std::string(F);
    }
    return std::string("/var/tmp");
  }();
  return Made + "/" + Name;
}

// Writes "big.xml", the 100 MB document, and "small.xml", the 100 KB one
// (its first lines up to 100 KB, closed with the root's end tag), once;
// answers the size of the big one.
inline Int64 Write() {
  static const Int64 Size = [] {
    std::ofstream Big(Path("big.xml"), std::ios::binary | std::ios::trunc);
    std::string Small;
    size_t Total = 0;
    BenchInputs::MakeTextStoreDocument([&](const std::string& Chunk) {
      Big << Chunk;
      Total += Chunk.size();
      if (Small.empty()) Small = Chunk.substr(0, Chunk.rfind("  </entry>\n", 100000) + 11) + "</catalog>\n";
    });
    std::ofstream(Path("small.xml"), std::ios::binary | std::ios::trunc) << Small;
    return static_cast<Int64>(Total);
  }();
  return Size;
}

inline Ref<IyURL> URL(const char* Name) { return New<CyURL>(UTF8ToChar("file://" + Path(Name))); }

// A document open in a page of the main window's editor group: its command
// object (valid while the page exists) and its editor.
struct TyDocument {
  Ref<IxFile> File;
  TxEditor* Editor = nullptr;
  explicit operator bool() const { return Editor != nullptr; }
};

// The main window's X window.
inline xcb_window_t Native(TyMainToolWindow* Main) {
  return Main ? static_cast<xcb_window_t>(NativeWindowId(Main->Handle())) : 0;
}

// Opens the document (or brings its page to the front when it is open) and
// paints the first screen with the caret shown, up to the moment the painted
// window is on the server (nothing after ten seconds).
inline TyDocument OpenAndPaint(TyMainToolWindow* Main, const Ref<IyURL>& Document, BenchDisplay::TyFakeInput& In) {
  const Ref<IxFiles> Files = FilesInstance();
  String Error;
  if (!Main || !Files || !Files->OpenURL(Document->getToStr(), Error, nullptr)) return {};
  TyDocument D{Files->getActive(), Files->getActive()->getEditor()};
  if (!D.Editor) return {};
  D.Editor->SetFocus();
  ProcessGuiEvents();
  D.Editor->Update();
  const xcb_window_t Window = Native(Main);
  const auto Limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!BenchKeyLatency::PaintedOnServer(In.Grab(Window))) {
    if (std::chrono::steady_clock::now() > Limit) return {};
    ProcessGuiEvents();
  }
  return D;
}

// Closes the page of the document when one is open, so that the next open
// loads it afresh.
inline void CloseIfOpen(const Ref<IyURL>& Document) {
  const Ref<IxFiles> Files = FilesInstance();
  Integer Index = 0;
  if (Files && Files->Find(Document, Index)) Files->getFiles(Index)->CloseWithoutAsking();
  ProcessGuiEvents();
}

// Opens the document in a page of its own, loaded afresh: its page closed
// and the dropped documents freed first (a round inherits nothing of the
// one before), then opened and painted as OpenAndPaint does.
inline TyDocument OpenAfresh(TyMainToolWindow* Main, const Ref<IyURL>& Document, BenchDisplay::TyFakeInput& In) {
  CloseIfOpen(Document);
  ReleaseDroppedDocuments();
  return OpenAndPaint(Main, Document, In);
}

// Closes a document's page and frees its document now, outside the measured
// time.
inline void FreeNow(TyDocument& D) {
  if (D.File) D.File->CloseWithoutAsking();
  D = {};
  ProcessGuiEvents();
  ReleaseDroppedDocuments();
}

}  // namespace BenchWindowDocuments
