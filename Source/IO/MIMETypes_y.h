// Media (MIME) types by file extension, read from the system's media-type
// table (on Linux "/etc/mime.types", read by Platform/MIMETypes, which
// registers itself at start-up): lines of a type followed by its extensions
// (without the dot), "#" starting a comment. Extensions and types are looked
// up without regard to case. One type is built in: a ".po" extension with
// no type of its own is "tavrix/po". None of the routines raises.
#pragma once

#include <map>
#include <memory>

#include "System/Types_y.h"

// One table of media types; immutable once read.
class TyMIMETable {
 public:
  // The table of a media-type file's text (UTF-8); lines it cannot read are
  // passed over.
  static std::shared_ptr<const TyMIMETable> FromText(std::string_view Text);

  // The type of an extension with its dot (".xml"), empty when unknown.
  String TypeOfFileExt(StringView FileExt) const;
  // The first extension listed for a type, with its dot; empty when unknown.
  String FileExtOfType(StringView ContentType) const;

 private:
  std::map<String, String, std::less<>> _TypeByExt;  // ".xml" -> "application/xml"
  std::map<String, String, std::less<>> _ExtByType;  // "application/xml" -> ".xml"
};

// Where the system's media-type table comes from. ReadSystemTable answers
// the table's text (UTF-8), empty when there is none; it never raises.
class IMIMETypesSource {
 public:
  virtual ~IMIMETypesSource() = default;
  virtual std::string ReadSystemTable() = 0;
};
// Registers Source (nil: none, the system's table is empty); answers the
// source registered before. The table already read stays in use.
IMIMETypesSource* SetMIMETypesSource(IMIMETypesSource* Source) noexcept;

// The process-wide table, read from the registered source on first use.
std::shared_ptr<const TyMIMETable> MIMETable();
// Replaces the process-wide table (nil reads the system's file again on the
// next use); answers the table in use before.
std::shared_ptr<const TyMIMETable> SetMIMETable(std::shared_ptr<const TyMIMETable> Table);

// The type of FileExt (with its dot); "tavrix/po" for exactly ".po" without
// a type of its own; Default otherwise.
String FileExtToMIME(StringView FileExt, StringView Default);
// FileExtToMIME of the URL's extension; Default on any failure.
String URLToMIME(StringView URL, StringView Default);
// The extension (with its dot) registered for ContentType, else Default.
String MIMEToFileExt(StringView ContentType, StringView Default);
