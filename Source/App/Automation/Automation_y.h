// The automation objects: what other programs call on the session bus.
//
// Objects and their paths: "/Application", "/Dialogs", "/Documents", one
// per open document at "/Documents/<page GUID in hexadecimal digits>", and
// "/Document", the Document that stands for no document (every member
// fails with "No document is open."). A `_NewEnum` of "/Documents" answers
// an enumerator at "/Enumerators/<n>" whose `Next` hands out at most one
// Document per call (none once past the current count).
//
// Every member takes one array of variants and answers one. Member names
// match case-sensitively. A property is read when called without
// arguments and written with the first one otherwise; a Document is
// answered as its object path. Failures answer the error
// AutomationErrorName with the member's message; an unknown member or
// object answers the bus's own UnknownMethod or UnknownObject.
//
// Main thread only: the bus stand-in hands every call to the main thread.
#pragma once

#include <string>

#include "Platform/DBus/DBus.h"
#include "System/Types_y.h"

inline constexpr const char* AutomationBusName = "invalid.tavrix.Tavrix22";
inline constexpr const char* AutomationErrorName = "invalid.tavrix.Exception";
inline constexpr const char* AutomationNullDocumentPath = "/Document";

// Answers one call.
TyBusReply AutomationCall(const std::string& Path, const std::string& Member, const TyBusValues& Args);
// The members and child nodes of a path, for introspection (constant data:
// any thread).
TyBusIntrospection AutomationIntrospect(const std::string& Path);
// The member names of a class ("Application", "Dialogs", "Document",
// "Documents", "Enumerator") in the order of their table.
std::vector<std::string> AutomationMembers(const std::string& Class);
// Forgets the enumerators handed out.
void ReleaseAutomationEnumerators();

// The lines of an error report: "path:reason", "path:line:reason" or
// "path:line:column:reason" (an unknown line or column is -1), joined by
// CR LF without a break after the last.
struct TyAutomationErrorLine {
  String PathOrURL;
  Integer Line = -1, Column = -1;
  String Reason;
};
String AutomationErrorReport(const std::vector<TyAutomationErrorLine>& Lines);
