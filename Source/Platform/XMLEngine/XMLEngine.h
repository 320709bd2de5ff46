// The XML engine over libxml2 and libxslt: the system's XML documents,
// nodes, parse errors, XPath 1.0 selections, DTD and XML Schema validation,
// schema caches and XSLT 1.0 templates. This folder is the only one that
// includes the two libraries; the rest of the system reaches the engine
// through the interfaces of XML/MSXML6_y.h.
#pragma once

// Registers the engine (SetXMLEngine), switches libxml2's catalogs off and
// installs the one entity loader, which reads every external resource
// through the system's file systems under the policy of the load running
// on the calling thread. A start-up step; idempotent.
void RegisterXMLEngine();
// Drops the engine that RegisterXMLEngine registered.
void UnregisterXMLEngine();
