// The tests' own writer of ".xlsx" workbooks: the least package that a
// reader of the format needs (content types, the workbook and its
// relationships, styles with number formats, shared strings, worksheets),
// written through the zip stand-in.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "Platform/Zip/ZipArchive.h"

// An aggregate whose braced lists fill the fields in this order, so {"A2", "1", "n"} is the number
// 1 in A2 with no format, and a list without a kind makes a shared string.
struct TyXlsxCell {
  // Needs column letters followed by a row number: without a digit the substr in Parts throws
  // std::out_of_range.
  std::string Ref;          // "B3"
  std::string Value;        // the text, or the number as written in <v>
  std::string Kind = "s";   // "s" shared string, "n" number, "inlineStr", "b", "e", "str"
  std::string Format = "";  // a number format code; "" for General
};

struct TyXlsxSheet {
  std::string Name;
  std::vector<TyXlsxCell> Cells;
  std::vector<std::string> Merged;  // "A1:B2"
  // Replaces the rows made from Cells, but Cells are still walked, so their strings and formats
  // still reach the shared parts. A raw row can thus name shared string 0 while a cell in Cells
  // supplies its text.
  std::string RawSheetData;         // when not empty, the <sheetData> content as written
};

// Fill the public fields, then call Save, which packs what Parts returns. Both methods are const
// and build everything from the fields anew, so one writer can be changed and saved again.
class TyXlsxWriter {
 public:
  std::vector<TyXlsxSheet> Sheets;
  bool Date1904 = false;
  // Listed directly after the first worksheet, so it appears just when there is at least one.
  std::string ChartSheetName;  // a chart sheet between the worksheets when set
  // Parts written as given instead of being made.
  std::map<std::string, std::string> OverrideParts;

  // Makes the text of each part, keyed by its path in the package. The worksheets come first
  // because walking their cells collects the shared strings and formats that the later parts list.
  // Both lists span all worksheets, so an index means the same in each of them.
  std::map<std::string, std::string> Parts() const {
    std::map<std::string, std::string> P;
    std::vector<std::string> Shared;
    std::vector<std::string> Formats;
    // Serves element text and double-quoted attributes alike, hence the quote: a format code such
    // as "$"#,##0.00 would otherwise end its formatCode attribute early.
    auto Escape = [](const std::string& S) {
      std::string R;
      for (char C : S) {
        if (C == '&') R += "&amp;";
        else if (C == '<') R += "&lt;";
        else if (C == '"') R += "&quot;";
        else R += C;
      }
      return R;
    };
    std::string Rels, SheetList, Types;
    int RelId = 0;
    for (size_t I = 0; I < Sheets.size(); ++I) {
      const TyXlsxSheet& S = Sheets[I];
      // Relationship ids count the chart sheet too, while part names and sheetId follow the
      // worksheet's index. With a chart sheet, the second worksheet is rId3 but still sheet2.xml
      // with sheetId 2.
      const std::string Id = "rId" + std::to_string(++RelId);
      const std::string Part = "worksheets/sheet" + std::to_string(I + 1) + ".xml";
      Rels += "<Relationship Id=\"" + Id +
              "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"" +
              Part + "\"/>";
      SheetList +=
          "<sheet name=\"" + Escape(S.Name) + "\" sheetId=\"" + std::to_string(I + 1) + "\" r:id=\"" + Id + "\"/>";
      Types += "<Override PartName=\"/xl/" + Part +
               "\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
      if (I == 0 && !ChartSheetName.empty()) {
        const std::string ChartId = "rId" + std::to_string(++RelId);
        Rels += "<Relationship Id=\"" + ChartId +
                "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/chartsheet\" "
                "Target=\"chartsheets/sheet1.xml\"/>";
        // The worksheets' sheetIds count up from 1, so 99 stays unique as long as there are fewer
        // than 99 of them.
        SheetList += "<sheet name=\"" + Escape(ChartSheetName) + "\" sheetId=\"99\" r:id=\"" + ChartId + "\"/>";
      }
      std::string Data;
      std::string Row;
      for (const TyXlsxCell& C : S.Cells) {
        // "C5" gives "5": everything from the first digit on.
        const std::string RowNumber = C.Ref.substr(C.Ref.find_first_of("0123456789"));
        // Compares with the previous cell's row alone, so the cells of one row must stand together
        // in the list. A row returned to later would be opened a second time.
        if (RowNumber != Row) {
          if (!Row.empty()) Data += "</row>";
          Data += "<row r=\"" + RowNumber + "\">";
          Row = RowNumber;
        }
        std::string Style;
        if (!C.Format.empty()) {
          // Looks the format up so that equal codes share one style. Style 0 is the General one,
          // hence F + 1: the first format met gets s="1", and a cell without a format gets no s
          // attribute.
          size_t F = 0;
          while (F < Formats.size() && Formats[F] != C.Format) ++F;
          if (F == Formats.size()) Formats.push_back(C.Format);
          Style = " s=\"" + std::to_string(F + 1) + "\"";
        }
        // Strings are not merged: each cell appends its own entry, and the index written is that
        // entry's place. Two cells with the same text therefore get two indexes.
        if (C.Kind == "s") {
          Shared.push_back(C.Value);
          Data += "<c r=\"" + C.Ref + "\" t=\"s\"" + Style + "><v>" + std::to_string(Shared.size() - 1) + "</v></c>";
        } else if (C.Kind == "inlineStr") {
          // Without xml:space="preserve" a reader may drop leading and trailing blanks, and a test
          // of trimming would prove nothing.
          Data += "<c r=\"" + C.Ref + "\" t=\"inlineStr\"" + Style + "><is><t xml:space=\"preserve\">" +
                  Escape(C.Value) + "</t></is></c>";
        } else if (C.Kind == "n") {
          // A missing t attribute means a number. The value is written unescaped, exactly as
          // given.
          Data += "<c r=\"" + C.Ref + "\"" + Style + "><v>" + C.Value + "</v></c>";
        } else {
          // "b", "e" and "str" are themselves the values of the t attribute, so the kind is
          // written through unchecked.
          Data += "<c r=\"" + C.Ref + "\" t=\"" + C.Kind + "\"" + Style + "><v>" + Escape(C.Value) + "</v></c>";
        }
      }
      // Closes the last row; a sheet without cells never opened one.
      if (!Row.empty()) Data += "</row>";
      if (!S.RawSheetData.empty()) Data = S.RawSheetData;
      std::string Merged;
      for (const std::string& M : S.Merged) Merged += "<mergeCell ref=\"" + M + "\"/>";
      // The element is left out when nothing is merged, since the schema wants at least one
      // mergeCell in it.
      if (!Merged.empty())
        Merged = "<mergeCells count=\"" + std::to_string(S.Merged.size()) + "\">" + Merged + "</mergeCells>";
      P["xl/" + Part] =
          "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
          "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>" +
          Data + "</sheetData>" + Merged + "</worksheet>";
    }
    std::string NumFmts, Xfs = "<xf numFmtId=\"0\"/>";
    for (size_t F = 0; F < Formats.size(); ++F) {
      // Ids below 164 are reserved for built-in formats. The second format gets id 165 and,
      // because of the General entry that starts Xfs, style index 2, matching the s="2" its cells
      // carry.
      NumFmts += "<numFmt numFmtId=\"" + std::to_string(164 + F) + "\" formatCode=\"" + Escape(Formats[F]) + "\"/>";
      Xfs += "<xf numFmtId=\"" + std::to_string(164 + F) + "\" applyNumberFormat=\"1\"/>";
    }
    P["xl/styles.xml"] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><numFmts count=\"" +
        std::to_string(Formats.size()) + "\">" + NumFmts + "</numFmts><cellXfs count=\"" +
        std::to_string(Formats.size() + 1) + "\">" + Xfs + "</cellXfs></styleSheet>";
    std::string SST;
    // Written in the order of collection, which is what makes the indexes in the cells right.
    for (const std::string& S : Shared) SST += "<si><t xml:space=\"preserve\">" + Escape(S) + "</t></si>";
    P["xl/sharedStrings.xml"] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" count=\"" +
        std::to_string(Shared.size()) + "\">" + SST + "</sst>";
    P["xl/workbook.xml"] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">" +
        std::string(Date1904 ? "<workbookPr date1904=\"1\"/>" : "<workbookPr/>") + "<sheets>" + SheetList +
        "</sheets></workbook>";
    // Targets are relative to xl/. The ids rIdS and rIdT cannot meet the numbered ones of the
    // sheets.
    P["xl/_rels/workbook.xml.rels"] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
        Rels +
        "<Relationship Id=\"rIdS\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" Target=\"styles.xml\"/>"
        "<Relationship Id=\"rIdT\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" "
        "Target=\"sharedStrings.xml\"/></Relationships>";
    P["_rels/.rels"] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
        "Target=\"xl/workbook.xml\"/></Relationships>";
    P["[Content_Types].xml"] =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/xl/workbook.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
        "<Override PartName=\"/xl/styles.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
        "<Override PartName=\"/xl/sharedStrings.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>" +
        Types + "</Types>";
    // Must come last: an override replaces the made part of the same name, or adds a part when
    // there is none.
    for (const auto& [Name, Data] : OverrideParts) P[Name] = Data;
    return P;
  }

  // Writes the package to Path; false with Error when that fails.
  bool Save(const std::string& Path, std::string& Error) const {
    // An empty archive: the end-of-central-directory record alone.
    std::unique_ptr<TyZipArchive> Zip =
        TyZipArchive::OpenMemory(std::string("PK\x05\x06", 4) + std::string(18, '\0'), Error);
    if (!Zip) return false;
    // The map's order puts "[Content_Types].xml" first, then "_rels/.rels", then the parts under
    // "xl/", since '[' sorts before '_' and '_' before 'x'.
    for (const auto& [Name, Data] : Parts()) Zip->Replace(Zip->Add(Name), Data);
    return Zip->Save(Path, Error);
  }
};
