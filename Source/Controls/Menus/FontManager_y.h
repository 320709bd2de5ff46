// The font manager: font categories (each a GUID holding one font) with
// triggers that name the control classes (optionally only inside owner
// classes) that take the category's font. Every control of every form gets
// the font of the first category (in identifier order) whose trigger
// matches, else the dialog font, scaled to its form's DPI. The manager
// leaves alone a control that keeps its own font (TxControl::getKeepsOwnFont).
// The manager follows the system fonts (WM_SETTINGCHANGE to its hidden window) and
// derives from each font the glyph sizes that toolbars, menus and image
// lists are built on (small: ascent + descent; large: twice that).
//
// Triggers name classes by their registered names (Controls/ClassRegistry_y):
// a trigger whose class is not registered yet matches nothing until it is.
// The manager is muted (update count 1) from its making until `Start`;
// BeginUpdate/EndUpdate nest, and only the outermost EndUpdate walks all
// forms. Main thread only.
#pragma once

#include <functional>

#include "Collections/StringObject_y.h"
#include "Platform/Gui/Controls_y.h"
#include "System/Object_y.h"

inline constexpr TGUID MainFontID = MakeGUID("{B240FA47-4714-4209-8DBA-B929ECB29F0E}");
inline constexpr TGUID DialogFontID = MakeGUID("{ADC78207-E4A3-44CB-938F-AC6CB9B9B3AB}");
inline constexpr TGUID IconFontID = MakeGUID("{1C14090F-895F-4417-B929-F4B65A157848}");
inline constexpr TGUID MenuFontID = MakeGUID("{6D6BAC80-51F7-45E4-8890-D3B229D6F068}");

struct IyFontManagerEntry : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{5B0E3C71-2A9D-4F86-B41C-7E93D05A2C18}");
  // A trigger: the control class, inside an owner class (empty: any).
  virtual void Add(StringView Context, StringView Class) = 0;
  virtual bool Match(StringView Context, StringView Class) = 0;
  virtual bool Match(TWinControl* Control) = 0;
  virtual const TFont& getFont() = 0;
  // Assigns the font; the glyph sizes follow and all fonts are re-applied
  // (unless updates are held).
  virtual void setFont(const TFont& Font) = 0;
  virtual Integer getLargeGlyphSize() = 0;
  virtual Integer getSmallGlyphSize() = 0;
};
Y_REGISTER_INTERFACE(IyFontManagerEntry);

struct IyFontManager : virtual IyObject {
  static constexpr TGUID IID = MakeGUID("{0F6A82D4-C1B7-4E39-9A05-D24E71B8C6F3}");
  virtual void AddFont(const TGUID& ID) = 0;
  virtual void AddTrigger(const TGUID& ID, StringView Context, StringView Class) = 0;
  virtual bool FindFont(StringView Context, StringView Class, Integer& Where) = 0;
  virtual bool FindFont(const TGUID& ID, Integer& Where) = 0;
  virtual bool FindFont(TWinControl* Control, Integer& Where) = 0;
  virtual void Start() = 0;
  virtual void BeginUpdate() = 0;
  virtual void EndUpdate() = 0;
  virtual void AdjustAllFontsOfAllControls() = 0;
  virtual void AdjustFontsOfControl(TWinControl* Control) = 0;
  virtual void AdjustFontsOfControlAndChildren(TWinControl* Control) = 0;
  virtual void UpdateWindowsFonts() = 0;
  virtual const TFont& getDialogFont() = 0;
  virtual const TFont& getFonts(const TGUID& ID) = 0;
  virtual void setFonts(const TGUID& ID, const TFont& Font) = 0;
  virtual Integer getLargeGlyphSizes(const TGUID& ID) = 0;
  virtual Integer getSmallGlyphSizes(const TGUID& ID) = 0;
  // The rows in identifier order (tests and the preferences).
  virtual Integer getCount() = 0;
  virtual TGUID getIDs(Integer Where) = 0;
  virtual Integer getUpdateCount() = 0;
  virtual HWND getWindowHandle() = 0;
  // How many times all forms were walked (a measure for tests).
  virtual Integer getWalkCount() = 0;
};
Y_REGISTER_INTERFACE(IyFontManager);

// The process-wide manager, made on first use (muted until Start).
Ref<IyFontManager> FontManager();
void ReleaseFontManager();

// The brackets around a walk over all forms (the window registry's no-align
// and no-paint) and around a system font change (the open documents' no
// layout and paint); set by the layers that own them, nothing until then.
struct TyFontManagerHooks {
  std::function<void()> BeginNoAlignAndPaint, EndNoAlignAndPaint;
  std::function<void()> BeginNoLayoutAndPaint, EndNoLayoutAndPaint;
};
void SetFontManagerHooks(TyFontManagerHooks Hooks);
// The hooks set now (each layer replaces only its own pair).
TyFontManagerHooks GetFontManagerHooks();

// The start-up's triggers (33, in their table's order).
void RegisterFontTriggers();
// The main font from and to the font settings ("name": face, "size": the
// font's height as a decimal integer); reading also gives the menu font the
// main font's height.
void ReadFontSettings(const Ref<IyStringObject>& FontSettingsModel);
void WriteFontSettings(const Ref<IyStringObject>& FontSettingsModel);
// Changes the main font inside one update of the font manager; the menu font
// takes the main font's height.
void UpdateMainFont(const std::function<void(TFont&)>& Change);
// Fills the forms' DPI hooks with the font manager and the image-list manager.
void InstallMenuFormHooks();
