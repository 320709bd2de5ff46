#include "Sync/XMLValidator_y.h"

#include "IO/UTFDisplay_y.h"
#include "System/Exceptions_y.h"
#include "XMLProcessor/ProcessorSelector_y.h"
#include "XMLProcessor/Redirector_y.h"
#include "XMLProcessor/SchematronProcessor_y.h"

namespace {

const TyURLParts NameParts{urlFileName, urlFileExt};
const TyURLParts PlaceParts{urlProtocol, urlHostName, urlPortNr, urlFolders};

// The document's name in a list's description: its file name, or where it
// has none (a folder URL) the place it lies.
String DocumentName(const Ref<IyFiletype>& Filetype) {
  Ref<IyURL> URL = Filetype->getURL();
  return URL ? CyUTFDisplay::DisplayURL(URL, NameParts, PlaceParts) : String();
}

String TextName(StringView Text) { return CyUTFDisplay::DisplayURL(Text, NameParts, PlaceParts); }

String GrammarName(const Ref<IyXMLModel>& XMLModel) { return XMLModel->getURL2()->getParts(NameParts); }

String Labelled(const String& Document, const String& Grammar) { return Document + u" x " + Grammar; }

// The grammars named by xml-model; an empty set for a record without a
// footprint.
Ref<IyXMLModels> ModelsOf(const Ref<IyXMLFootprint>& Footprint) {
  Ref<IyXMLModels> Models = Footprint ? Footprint->getXMLModels() : nullptr;
  return Models ? Models : Ref<IyXMLModels>(New<CyXMLModels>());
}

String RootNamespace(const Ref<IyXMLFootprint>& Footprint) {
  return Footprint ? Footprint->getRootElementNamespaceURI() : String();
}

// One pass per grammar of a language, each with a one-entry set that maps
// the root element's namespace to the grammar; a failing pass adds its
// list, labelled with the grammar's file name.
template <class TySchemas, class TyPass>
void EachGrammar(const Ref<IyXMLModelSchemas>& Grammars, const String& RootNS, const String& Document,
                 const Ref<IyXMLErrCluster>& XMLErrCluster, TyPass Pass) {
  for (Integer I = 0; I < Grammars->getCount(); ++I) {
    Ref<IyXMLModel> Grammar = Grammars->getByIndex(I);
    Ref<TySchemas> Schemas = New<TySchemas>();
    Schemas->setSchemaURLByNamespaceURI(RootNS, Grammar->getURL());
    Ref<IyXMLErrs> Errs;
    if (!Pass(Schemas, Errs)) {
      Errs->setDescription(Labelled(Document, GrammarName(Grammar)));
      XMLErrCluster->Add(Errs);
    }
  }
}

}  // namespace

bool CyXMLValidator::Check(const Ref<IyXMLInputData>& XMLInputData, const Ref<IyXMLErrCluster>& XMLErrCluster) {
  Ref<IyXMLErrs> XMLErrs;
  if (CyProcessorSelector::GetXMLProcessor_SPECIFIED_BY_USER_(XMLInputData->getFiletype())
          ->Check(XMLInputData, XMLErrs))
    return true;
  XMLErrCluster->Add(XMLErrs);
  return false;
}

bool CyXMLValidator::CanCheck(const Ref<IyFiletype>& Filetype) {
  return CyProcessorSelector::GetXMLProcessor_SPECIFIED_BY_USER_(Filetype)->CanCheck(Filetype);
}

bool CyXMLValidator::CanValidate(const Ref<IyFiletype>& Filetype) {
  if (CyProcessorSelector::GetXMLProcessor_SPECIFIED_BY_USER_(Filetype)->CanValidate(Filetype)) return true;
  Ref<IyXMLModels> Models = ModelsOf(Filetype->getAsXML());
  return Models->getRelaxNGSchemas()->getCount() > 0 || Models->getSchematronSchemas()->getCount() > 0 ||
         Models->getXMLSchemas()->getCount() > 0;
}

bool CyXMLValidator::Validate(const Ref<IyXMLInputData>& XMLInputData, const Ref<IyXMLErrCluster>& XMLErrCluster) {
  const Integer ListsBefore = XMLErrCluster->getCount();
  Ref<IyFiletype> Filetype = XMLInputData->getFiletype();
  Ref<IyXMLFootprint> Footprint = Filetype->getAsXML();
  Ref<IyXMLModels> Models = ModelsOf(Footprint);
  const String Document = DocumentName(Filetype);
  Ref<IyXMLProcessor> Processor = CyProcessorSelector::GetXMLProcessor_SPECIFIED_BY_USER_(Filetype);

  // The main pass: the document's own grammar (or none) by its kind. A
  // plain XML document that names grammars by xml-model has its check's
  // outcome dropped whatever it is (each grammar's pass below parses the
  // document and reports what is not well-formed), so the check is not run:
  // a large document is then parsed once per grammar, not once more.
  const bool NamesGrammars = Models->getRelaxNGSchemas()->getCount() > 0 ||
                             Models->getRelaxNCSchemas()->getCount() > 0 ||
                             Models->getSchematronSchemas()->getCount() > 0 || Models->getXMLSchemas()->getCount() > 0;
  const bool CheckOnly = Filetype->getID() == idXML && Filetype->getIDNamespace() == idnXMLFile &&
                         Filetype->getIDSchema() == idsXMLFileWithoutSchema;
  Ref<IyXMLErrs> XMLErrs;
  if (!(CheckOnly && NamesGrammars) && !Processor->Validate(XMLInputData, XMLErrs)) {
    XMLErrs->setDescription(Document);
    if (Filetype->getID() == idXML && Filetype->getIDNamespace() == idnXMLFile) {
      switch (Filetype->getIDSchema()) {
        case idsXMLFileWithoutSchema:
          break;
        case idsXMLFileDefinedByExternalDTD:
        case idsXMLFileDefinedByInternalDTD:
          XMLErrs->setDescription(Labelled(Document, TextName(Footprint->getDoctypeSystemID())));
          break;
        case idsXMLFileDefinedByRelaxNCSchemas:
        case idsXMLFileDefinedByRelaxNGSchemas:
        case idsXMLFileDefinedByXMLSchemas:
          XMLErrs->setDescription(Labelled(Document, TextName(Footprint->getRootElementSchemaURL())));
          break;
        default:
          throw CyShouldNeverHappenException();
      }
    }
    if (XMLErrs) XMLErrCluster->Add(XMLErrs);
  }

  const String RootNS = RootNamespace(Footprint);
  EachGrammar<CyRelaxNCSchemas>(
      Models->getRelaxNCSchemas(), RootNS, Document, XMLErrCluster,
      [&](const Ref<IyRelaxNCSchemas>& Schemas, Ref<IyXMLErrs>& Errs) {
        return CyProcessorSelector::GetJingRelaxNCXMLProcessor()->ValidateXMLDocumentAgainstRelaxNCSchemas_MUST_BE_ONE_(
            XMLInputData, Schemas, Errs);
      });
  EachGrammar<CyRelaxNGSchemas>(
      Models->getRelaxNGSchemas(), RootNS, Document, XMLErrCluster,
      [&](const Ref<IyRelaxNGSchemas>& Schemas, Ref<IyXMLErrs>& Errs) {
        return CyProcessorSelector::GetJingRelaxNGXMLProcessor()->ValidateXMLDocumentAgainstRelaxNGSchemas_MUST_BE_ONE_(
            XMLInputData, Schemas, Errs);
      });

  Ref<IyXMLModelSchemas> SchematronSchemas = Models->getSchematronSchemas();
  if (SchematronSchemas->getCount() > 0) {
    Ref<IyXMLErrs> Errs;
    bool OK = false;
    if (Ref<IySchematronProcessor> Schematron = CyProcessorSelector::GetSchematronProcessor())
      OK = Schematron->ValidateXMLAgainstSchematronSchemas(XMLInputData, SchematronSchemas, Errs);
    else {
      // Schematron runs only in the Java host; without it the pass fails
      // visibly instead of passing the document unchecked.
      Ref<IyURL> URL = Filetype->getURL();
      Errs = New<CyFatalXMLErrs>(nullptr, URL ? URL->getToStr() : String(), u"Cannot validate.", errFatal);
    }
    if (!OK) {
      Errs->setDescription(Document + u" x schematrons");
      XMLErrCluster->Add(Errs);
    }
  }

  EachGrammar<CyXMLSchemas>(Models->getXMLSchemas(), RootNS, Document, XMLErrCluster,
                            [&](const Ref<IyXMLSchemas>& Schemas, Ref<IyXMLErrs>& Errs) {
                              return Processor->ValidateXMLDocumentAgainstXMLSchemas(XMLInputData, Schemas, u"x", Errs);
                            });

  return XMLErrCluster->getCount() == ListsBefore;
}

bool CyXMLValidator::ValidateAgainstSchema(const Ref<IyURL>& XMLFileURL, const Ref<IyURL>& SchemaURL,
                                           Ref<IyXMLErrs>& XMLErrs) {
  Ref<IyFiletype> Schema = CyFiletypeDetector::DetectInEncodedRootOnly(SchemaURL);
  Ref<IyXMLInputData> XMLInputData = RedirectorInstance()->OpenAsXMLInputData(XMLFileURL);
  Ref<IyXMLProcessor> Processor = CyProcessorSelector::GetXMLProcessor_SPECIFIED_BY_USER_(Schema);
  const String SchemaText = SchemaURL->getToStr();
  if (Schema->getID() == idRelaxNCSchema) {
    Ref<IyXMLFootprintAsRelaxNCSchema> V = Schema->getAsXMLAsRelaxNCSchema();
    Ref<IyRelaxNCSchemas> Schemas = New<CyRelaxNCSchemas>();
    Schemas->setSchemaURLByNamespaceURI(V ? V->getNS() : String(), SchemaText);
    return Processor->ValidateXMLDocumentAgainstRelaxNCSchemas_MUST_BE_ONE_(XMLInputData, Schemas, XMLErrs);
  }
  if (Schema->getID() == idXML) {
    switch (Schema->getIDNamespace()) {
      case idnRelaxNGSchema: {
        Ref<IyXMLFootprintAsRelaxNGSchema> V = Schema->getAsXMLAsRelaxNGSchema();
        Ref<IyRelaxNGSchemas> Schemas = New<CyRelaxNGSchemas>();
        Schemas->setSchemaURLByNamespaceURI(V ? V->getNS() : String(), SchemaText);
        return Processor->ValidateXMLDocumentAgainstRelaxNGSchemas_MUST_BE_ONE_(XMLInputData, Schemas, XMLErrs);
      }
      case idnSchematronSchema: {
        Ref<IyXMLModelSchemas> Schemas = New<CyXMLModels>()->getSchematronSchemas();
        Schemas->Add(SchemaText, New<CyLocation>(-1, -1, -1, -1));
        Ref<IySchematronProcessor> Schematron = Processor->getSchematronProcessor();
        if (Schematron) return Schematron->ValidateXMLAgainstSchematronSchemas(XMLInputData, Schemas, XMLErrs);
        XMLErrs = New<CyFatalXMLErrs>(nullptr, XMLFileURL->getToStr(), u"Cannot validate.", errFatal);
        return false;
      }
      case idnXMLSchema: {
        Ref<IyXMLFootprintAsXMLSchema> V = Schema->getAsXMLAsXMLSchema();
        Ref<IyXMLSchemas> Schemas = New<CyXMLSchemas>();
        Schemas->setSchemaURLByNamespaceURI(V ? V->getTargetNamespaceURI() : String(), SchemaText);
        return Processor->ValidateXMLDocumentAgainstXMLSchemas(XMLInputData, Schemas, u"", XMLErrs);
      }
      default:
        break;
    }
  }
  XMLErrs = New<CyXMLErrs>(
      New<CyXMLErr>(FormatText(u"Validating against \"%s\" is not supported.", TyFormatArgs{SchemaText}), errError));
  return false;
}
