/*
 * Builds the window in code: an action manager with one action, a toolbar showing that action, the
 * inspector in the middle and a button at the bottom right. The inspector alone holds whether
 * attribute rows are shown; the action flips that setting there and then reads it back for its
 * checked state. The toolbar borrows the action manager, so the manager is created before it and
 * detached from it before being destroyed.
 */
#include "Dialogs/SchemaViewer_y.h"

#include "System/ResourceStrings_y.h"

namespace {

// The sizes depend on each other: the inspector gets 560 - 28 - 42 = 490 pixels below the 28 pixel
// toolbar and ends at 518, and the button starts at 560 - 8 - 26 = 526, which leaves a gap of 8.
constexpr Integer ViewerWidth = 520, ViewerHeight = 560, ViewerMargin = 8, ViewerButtonWidth = 89,
                  ViewerButtonHeight = 26, ViewerBottomHeight = 42;

// The tool button's icon: two horizontal lines.
constexpr StringView ViewerAttributesIcon =
    u"<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\" viewBox=\"0 0 16 16\">"
    u"<rect x=\"2\" y=\"4\" width=\"12\" height=\"2\" fill=\"#242424\"/>"
    u"<rect x=\"2\" y=\"10\" width=\"12\" height=\"2\" fill=\"#242424\"/></svg>";

}  // namespace

TySchemaViewer::TySchemaViewer(TWinControl* Owner) : TyDialogWindow(Owner) {
  // The registry makes it sizeable with minimise and maximise buttons.
  SetBorderStyle(bsDialog);
  SetCaption(LoadResText(SchemaViewerCaption));
  SetBounds(Left(), Top(), ViewerWidth, ViewerHeight);

  TySVGImageList Master;
  Master.AddSVG(ViewerAttributesIcon);
  FixedSVGImageList.setImageSize(TySVGImageListImageSize::isFixed);
  FixedSVGImageList.Add(Master);
  ActionManagerW = std::make_unique<TActionManagerW>(this);
  ActionManagerW->SetImages(&FixedSVGImageList);
  auto A = std::make_unique<TActionW>();
  A->Name = u"ShowAttributesAction";
  A->SetCaption(LoadResText(u"Show Attributes"));
  A->SetHint(LoadResText(u"Show Attributes"));
  A->SetImageIndex(0);
  A->OnExecute = [this](TBasicAction*) {
    XMLModelInspector->setShowAttributes(!XMLModelInspector->getShowAttributes());
    ShowAttributesActionUpdate();
  };
  A->OnUpdate = [this](TBasicAction*) { ShowAttributesActionUpdate(); };
  // The manager takes ownership here; the member is a plain pointer that is valid only as long as
  // the manager lives.
  ShowAttributesAction = ActionManagerW->AddAction(std::move(A));

  ActionToolBar = new TActionToolBarW(this);
  ActionToolBar->Name = u"ActionToolBar";
  ActionToolBar->SetParent(this);
  ActionToolBar->SetAlign(alTop);
  ActionToolBar->SetHeight(28);
  ActionToolBar->SetShowHint(true);
  ActionToolBar->SetActionManager(ActionManagerW.get());
  ActionToolBar->ActionClient()->Add()->SetAction(ShowAttributesAction);

  XMLModelInspector = new TyXMLModelInspector(this);
  XMLModelInspector->Name = u"XMLModelInspector";
  XMLModelInspector->Construct();
  XMLModelInspector->SetParent(this);
  XMLModelInspector->SetBounds(0, 28, ViewerWidth, ViewerHeight - 28 - ViewerBottomHeight);
  XMLModelInspector->SetAnchors(akLeft | akTop | akRight | akBottom);
  XMLModelInspector->SetTabStop(true);
  XMLModelInspector->setShowAnnotations(true);
  XMLModelInspector->setShowAttributes(false);
  XMLModelInspector->setTextView(false);

  CloseButton = new TPushButtonW(this);
  CloseButton->Name = u"CloseButton";
  CloseButton->SetParent(this);
  CloseButton->SetBounds(ViewerWidth - ViewerMargin - ViewerButtonWidth,
                         ViewerHeight - ViewerMargin - ViewerButtonHeight, ViewerButtonWidth, ViewerButtonHeight);
  CloseButton->SetAnchors(akRight | akBottom);
  CloseButton->setCaptionW(LoadResText(u"&Close"));
  CloseButton->setCancel(true);
  CloseButton->setDefault(true);
  CloseButton->setModalResult(mrCancel);
  CloseButton->SetTabStop(true);
}

// The toolbar lets go of the manager before the manager and its action are destroyed. The controls
// are then deleted from the last one down, while members such as the image list still exist, since
// members are destroyed after this body.
TySchemaViewer::~TySchemaViewer() noexcept {
  ActionToolBar->SetActionManager(nullptr);
  ActionManagerW.reset();
  while (ControlCount() > 0) delete Controls(ControlCount() - 1);
}

void TySchemaViewer::ShowAttributesActionUpdate() {
  ShowAttributesAction->SetChecked(XMLModelInspector->getShowAttributes());
  ShowAttributesAction->SetEnabled(true);
}
