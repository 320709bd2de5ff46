// A screen of 40 rows of an XPath result in the DOM node list (600 x 640
// pixels on a memory surface), painted as nodes and as paths, beside the
// same coloured runs drawn straight through a canvas on the same surface.
// The rows are 40 elements with two attributes and a few words of text each
// (a fixed generated document). The reference draws, per row, the row's
// background and the runs the painter made for it (text, colours, font
// style, x), collected once before the rounds; ours builds a painter per
// row, walks the node, collects and draws. The aim: ours within 3 times of
// the reference. Memory: both sides paint on one surface reused from round
// to round; the list and the runs are made once before the rounds.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Coloring/ColorCategories_y.h"
#include "Drawing/Canvas_xT.h"
#include "Drawing/ColorManager_y.h"
#include "Drawing/DC_xT.h"
#include "GuiBenchMain.h"
#include "Platform/Gui/Controls_y.h"
#include "XML/MSXML6_y.h"
#include "XMLProcessor/MSXMLDOM_y.h"
#include "XMLViews/XMLDOMNodeListBox_y.h"
#include "XMLViews/XMLDOMNodePainter_y.h"

namespace {

constexpr Integer ViewsWidth = 600, ViewsHeight = 640, ViewsRows = 40;

String ViewsDocument() {
  static const char* Words[] = {"north", "river", "quiet", "amber", "stone", "velvet", "orbit", "maple"};
  std::string S = "<catalog>";
  for (int I = 0; I < ViewsRows; ++I) {
    S += "<item id='i" + std::to_string(I) + "' kind='" + Words[I % 8] + "'>";
    for (int W = 0; W < 6; ++W) S += std::string(Words[(I * 3 + W) % 8]) + " ";
    S += "</item>";
  }
  S += "</catalog>";
  return String(S.begin(), S.end());
}

struct TyViewsList {
  TForm Form{nullptr};
  TXMLDOMNodeListBoxW* List;
  Ref<IXMLDOMDocument2> Document = XMLEngine()->CreateDocument(false);
  TyViewsList() {
    Document->Set_async(false);
    Document->loadXML(ViewsDocument());
    Document->setProperty(u"SelectionLanguage", String(u"XPath"));
    Form.SetBounds(0, 0, ViewsWidth + 40, ViewsHeight + 40);
    List = new TXMLDOMNodeListBoxW(&Form);
    List->SetParent(&Form);
    List->SetBounds(0, 0, ViewsWidth, ViewsHeight);
    List->setColorGroup(colGroupB);
    Form.HandleNeeded();
    List->Open(New<CyMSXPathList>(Document->selectNodes(u"/catalog/item")), u"");
  }
};

struct TyViewsTarget {
  HDC DC = CreateCompatibleDC(nullptr);
  HBITMAP Bitmap = CreateCompatibleBitmap(DC, ViewsWidth, ViewsHeight);
  HGDIOBJ Old = SelectObject(DC, Bitmap);
  ~TyViewsTarget() {
    SelectObject(DC, Old);
    DeleteObject(Bitmap);
    DeleteDC(DC);
  }
};

void ViewsListScreen(benchmark::State& State) {
  TyViewsList L;
  L.List->setShowXPaths(State.range(0) != 0);
  TyViewsTarget Target;
  TVirtualListBoxW* Box = L.List->getListBox();
  for (auto _ : State) Box->Perform(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(Target.DC), 0);
  State.counters["rows"] = Box->getVisibleLastIndex() - Box->getVisibleFirstIndex() + 1;
}

// The same runs, straight through a canvas.
void ViewsStraightRuns(benchmark::State& State) {
  TyViewsList L;
  TyViewsTarget Target;
  TVirtualListBoxW* Box = L.List->getListBox();
  const Ref<IxCanvas> Canvas = New<TxCanvas>(Ref<IxDC>(New<TxDC>(Target.DC)));
  Canvas->getFont()->setFont(Box->Font());
  const Integer RowHeight = Box->getItemHeight();
  TyXMLDOMNodePainterOptions Options;
  std::vector<TPaintMarkups> Rows;
  {
    TyCanvasPaintBracket Paint(Canvas);
    for (Integer I = 0; I < ViewsRows; ++I) {
      const Ref<CyXMLDOMNodePainter1> P =
          New<CyXMLDOMNodePainter1>(Canvas, ViewsWidth, Box->getColorManagerGroup(), Options, GetXMLColoring());
      Integer X = 2;
      const Ref<IXMLDOMNode> Node = L.Document->selectNodes(u"/catalog/item")->Get_item(I);
      if (State.range(0) != 0) P->PaintXPath(X, I * RowHeight, false, false, false, Node, GetMSXMLDOM());
      else P->PaintXMLDOMNode(X, I * RowHeight, false, false, false, false, Node, GetMSXMLDOM());
      Rows.push_back(P->getPaintMarkups());
    }
  }
  const TColor Back = Box->getNormalBackgroundColor();
  Integer Runs = 0;
  for (auto _ : State) {
    TyCanvasPaintBracket Paint(Canvas);
    Runs = 0;
    for (Integer I = 0; I < ViewsRows; ++I) {
      Canvas->DrawRect(TRect{0, I * RowHeight, ViewsWidth, (I + 1) * RowHeight}, Back);
      for (const TPaintMarkup& M : Rows[static_cast<size_t>(I)]) {
        Canvas->getFont()->setColor(M.ItemMarkup->getForegroundColor());
        Canvas->getFont()->setStyle(M.FontStyles);
        Canvas->DrawTextWithBackground(TPoint{M.X, M.Y}, M.Text.data(), static_cast<Integer>(M.Text.size()),
                                       M.ItemMarkup->getBackgroundColor());
        ++Runs;
      }
    }
  }
  State.counters["runs"] = Runs;
}

}  // namespace

// 0: the rows as nodes; 1: as paths.
BENCHMARK(ViewsListScreen)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(ViewsStraightRuns)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) { return RunGuiBenchmarks(argc, argv); }
