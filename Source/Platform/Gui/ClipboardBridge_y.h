// The format bridge between blocks of format numbers and MIME data (private
// to the stand-in; the table is in Clipboard_y.h).
#pragma once

#include <map>
#include <QMimeData>
#include <string>
#include <vector>

#include "Platform/Gui/Clipboard_y.h"

// MIME data made of blocks: the MIME types and their bytes are made from
// the blocks when another party asks for them.
class TyBlockMimeData : public QMimeData {
 public:
  std::map<UINT, std::string> Blocks;
  QStringList formats() const override;
  bool hasFormat(const QString& MimeType) const override;

 protected:
  QVariant retrieveData(const QString& MimeType, QMetaType Type) const override;
};

// The block of Format made from MIME data (our own blocks are handed back
// unchanged); false when the data offers nothing for it or what it offers
// does not fit.
bool MimeToBlock(const QMimeData* Mime, UINT Format, std::string& Block);
// The formats whose blocks MimeToBlock can make, in ascending number.
std::vector<UINT> MimeFormats(const QMimeData* Mime);
// MIME data with the blocks of a data object (each format it offers and
// delivers).
TyBlockMimeData* DataObjectToMime(IDataObject* Data);

// A data object over MIME data (another program's drag); the MIME data must
// outlive it.
class TyMimeDataObject final : public IDataObject {
 public:
  explicit TyMimeDataObject(const QMimeData* Mime) : _Mime(Mime) {}
  HRESULT GetData(const tagFORMATETC& Format, tagSTGMEDIUM& Medium) override;
  HRESULT QueryGetData(const tagFORMATETC& Format) override;
  std::vector<tagFORMATETC> EnumFormatEtc() override;

 private:
  const QMimeData* _Mime;
};
