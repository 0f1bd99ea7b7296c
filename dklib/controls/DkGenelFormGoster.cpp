// The open-form routine of the general component: rights, reuse of an open instance,
// preparation of a new form (translation, header, tab of the open-forms bar, shortcuts,
// record navigators and navigation buttons, grids, tab sheets, combo boxes, data-aware
// labels, filter button) and the window messages that tell the form to load its defaults
// and to do its special start-up work.
#include "dklib/controls/DkGenelFormGoster.h"

#include "dklib/controls/DkFFormExtPopupU.h"
#include "dklib/controls/DkFormBaseU.h"
#include "dklib/controls/DkFormHeaderU.h"
#include "dklib/controls/DkInputMenuU.h"
#include "dklib/controls/filter/DkFiltreDateEditU.h"
#include "dklib/controls/filter/DkFiltreEditU.h"
#include "dklib/controls/filter/DkFiltreRadioGroupU.h"
#include "dklib/controls/filter/DkFiltreTimeEditU.h"
#include "dklib/controls/grid/DKRXDBGridU.h"
#include "dklib/core/data/DkTempDataU.h"
#include "dklib/core/general/DkMessagesU.h"
#include "dklib/core/log/DkDebugTrace.h"
#include "platform/db/Fields.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ActnList.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/JvAppIniStorage.h"
#include "platform/ui/JvFormStorage.h"
#include "platform/ui/Menus.h"
#include "platform/ui/SkinManager.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/ToolEdit.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/TypInfo.h"

#include <QHash>

#include <memory>
#include <typeinfo>

using namespace DKRXDBGrid;
using namespace DkGenel;

namespace {

// Keeps a control at a fixed distance from its parent's right edge as the parent is resized
// (the status bar's filter button stands right-anchored).
class TRightAnchor : public QObject {
public:
  // Parenting this object to AChild ties its life to the button: when the child goes, the filter
  // goes with it, so FChild cannot dangle. ARight runs from the parent's right edge to the child's
  // left edge, not to its right edge: with 200, a parent 1000 wide puts the child at x = 800.
  TRightAnchor(QWidget *AParent, QWidget *AChild, int ARight) : QObject(AChild), FChild(AChild), FRight(ARight) {
    AParent->installEventFilter(this);
  }
  bool eventFilter(QObject *AObject, QEvent *AEvent) override {
    if (AEvent->type() == QEvent::Resize)
      FChild->move(static_cast<QWidget *>(AObject)->width() - FRight, FChild->y());
    // False lets the resize go on to the parent, which still has to lay itself out.
    return false;
  }

private:
  QWidget *FChild;
  int FRight;
};

// The row of one form class in FORMCREATE_TIME of <TEMP>FormCreateTime.db.
class TFormCreateTiming {
public:
  // The name is cut to 50 characters, the size of FORM_NAME, so the key that is searched equals
  // the key that is stored. Classes whose names share the first 50 characters share one row.
  TFormCreateTiming(TDkGenelCmp &AGenel, const QString &AFormName) : FFormName(AFormName.left(50)) {
    FData = std::make_unique<TDkTempData>();
    FData->SetDatabaseName(AGenel.TempDizini() + QStringLiteral("FormCreateTime.db"));
    FData->DatabaseDelete = false;
    FData->TableDelete = false;
    FData->TableName = QStringLiteral("FORMCREATE_TIME");
    AddField(ftAutoInc, QStringLiteral("TEMPBLKODU"), 0);
    AddField(ftString, QStringLiteral("FORM_NAME"), 50);
    AddField(ftLargeint, QStringLiteral("START_TIME"), 0);
    AddField(ftLargeint, QStringLiteral("END_TIME"), 0);
    AddField(ftLargeint, QStringLiteral("DIFF_TIME"), 0);
    FData->Open();
  }
  // Must come before Finish, which reads START_TIME back from the row. An existing row is
  // overwritten, so the table holds the latest opening of each class and not a history.
  void Start() {
    Locate();
    FStart = static_cast<qint64>(GetTickCount64());
    FData->FieldByName(QStringLiteral("START_TIME"))->SetAsLargeInt(FStart);
    FData->Post();
  }
  void Finish() {
    Locate();
    const qint64 End = static_cast<qint64>(GetTickCount64());
    // The difference is in milliseconds: a start tick of 5000 and an end tick of 5320 store 320.
    // The ticks count from system start, so only their difference has a meaning of its own.
    const qint64 Start = FData->FieldByName(QStringLiteral("START_TIME"))->AsLargeInt();
    FData->FieldByName(QStringLiteral("END_TIME"))->SetAsLargeInt(End);
    FData->FieldByName(QStringLiteral("DIFF_TIME"))->SetAsLargeInt(End - Start);
    FData->Post();
  }

private:
  void AddField(TFieldType AType, const QString &AName, int ASize) {
    // FData owns the field from its creation; release() drops the second ownership, which would
    // otherwise free it twice. Name and size are set before the field joins the dataset, and all
    // fields are added before Open.
    TField *F = CreateFieldOfType(AType, FData.get()).release();
    F->SetFieldName(AName);
    if (ASize > 0)
      F->Size = ASize;
    F->SetDataSet(FData.get());
  }
  // Leaves FData in edit state on the found row, or in insert state on a new row that already has
  // its name. The caller has to Post.
  void Locate() {
    if (FData->Locate(QStringLiteral("FORM_NAME"), Variant(FFormName)))
      FData->Edit();
    else {
      FData->Append();
      FData->FieldByName(QStringLiteral("FORM_NAME"))->SetAsString(FFormName);
    }
  }
  QString FFormName;
  qint64 FStart = 0;
  std::unique_ptr<TDkTempData> FData;
};

// Tells list forms by their component name, whatever the case: "F_Abc" and "f_abc" pass, "Fabc"
// and an empty name do not. List forms get the graphics export option and the filter button.
bool StartsWithF(const QString &AName) { return AName.left(2).toLower() == QStringLiteral("f_"); }

// The component as a T, as dynamic_cast gives it; whether a class is a T is found out once
// for each class: the walk of a form being opened asks some twenty such questions of each of
// its components, and nearly every answer is no.
template <class T> T *As(TComponent *C) {
  // Has to come before typeid, which throws on a dereferenced null pointer.
  if (!C)
    return nullptr;
  // A static inside a template: each T has its own table, keyed by the component's actual class.
  // The answer depends on that class alone, so it stays valid for later objects of the class.
  static QHash<const std::type_info *, bool> Is;
  const std::type_info *K = &typeid(*C);
  const auto It = Is.constFind(K);
  const bool Yes = It != Is.constEnd() ? *It : *Is.insert(K, dynamic_cast<T *>(C) != nullptr);
  // A yes still needs the cast, because the T part may lie at another address than the TComponent
  // part. The table saves only the failing casts.
  return Yes ? dynamic_cast<T *>(C) : nullptr;
}

// The move of a record navigation button (0 first, 1 prior, 2 next, 3 last); -1 for any
// other component.
int NavButtonIndex(TComponent *C) {
  // The order is a contract: the index also picks the caption in NavCaptions, and the image and
  // hint of the 32-pixel navigator. Names must match exactly, including case.
  static const QString NavNames[4] = {QStringLiteral("BtnFirst"), QStringLiteral("BtnPrior"),
                                      QStringLiteral("BtnNext"), QStringLiteral("BtnLast")};
  if (!As<TButton>(C))
    return -1;
  for (int I = 0; I < 4; ++I)
    if (C->Name() == NavNames[I])
      return I;
  return -1;
}

} // namespace

// Puts "&" before the first letter that is neither skipped nor taken by an earlier sheet. With an
// empty AUsed, "Genel" gives "&Genel" and records G; "Gelir" then finds G taken and gives
// "G&elir". The caller keeps one AUsed list for the whole form.
QString TDkGenelCmp::TabSheetAccelerator(const QString &ACaption, QStringList &AUsed) {
  static const QString Skipped = QStringLiteral(" AaÇĞÖÜİŞçğöüış");
  int Chosen = -1;
  for (int I = 0; I < ACaption.size(); ++I) {
    const QChar Ch = ACaption.at(I);
    if (Skipped.contains(Ch))
      continue;
    const bool Used = AUsed.contains(QString(Ch), Qt::CaseInsensitive);
    // On the last character a letter already in use is accepted, so a duplicate accelerator is
    // possible when nothing else is free.
    if (!Used || I == ACaption.size() - 1) {
      Chosen = I;
      break;
    }
  }
  // Reached when the caption is empty or no character could be chosen, as with "Ada" once D is
  // taken: both vowels are skipped. The "&" then goes to the end, and nothing is recorded.
  if (Chosen < 0)
    return ACaption + QLatin1Char('&');
  // A one-character caption gets its mark without reserving the letter, so a later sheet may use
  // it too.
  if (ACaption.size() > 1)
    AUsed.append(QString(ACaption.at(Chosen)));
  QString R = ACaption;
  R.insert(Chosen, QLatin1Char('&'));
  return R;
}

// Visits contained components before their container. Nested forms and navigators are visited
// themselves but not entered. The count is read anew on each turn, so a component added to AOwner
// during the walk is reached as well; a visitor that removes one would shift the indexes and make
// the walk skip a neighbour.
void TDkGenelCmp::WalkComponents(TComponent *AOwner, const std::function<void(TComponent *)> &AVisit) {
  for (int I = 0; I < AOwner->ComponentCount(); ++I) {
    TComponent *C = AOwner->Components(I);
    // A record navigator's own buttons are part of the navigator, not of a frame.
    if (C->ComponentCount() > 0 && dynamic_cast<TControl *>(C) && !dynamic_cast<TForm *>(C) &&
        !dynamic_cast<TDBNavigator *>(C))
      WalkComponents(C, AVisit);
    AVisit(C);
  }
}

// Depth-first search with an exact, case-sensitive name; the first match wins, and Control's own
// name is not tested. Unlike WalkComponents it also looks inside navigators, but it too stays out
// of nested forms.
TComponent *TDkGenelCmp::FindComponent(TComponent *Control, const QString &ComponentName) {
  if (!Control)
    return nullptr;
  for (int I = 0; I < Control->ComponentCount(); ++I) {
    TComponent *C = Control->Components(I);
    if (C->Name() == ComponentName)
      return C;
    if (C->ComponentCount() > 0 && dynamic_cast<TControl *>(C) && !dynamic_cast<TForm *>(C))
      if (TComponent *R = FindComponent(C, ComponentName))
        return R;
  }
  return nullptr;
}

// Searches the main form's MDI children. IsInstance also accepts derived classes, unlike the
// IsExactly test that numbers the titles. A negative FormDurumKodu takes the first match;
// otherwise the form must publish that property with the same value, and a form without it is
// passed over.
TForm *TDkGenelCmp::FindFormClass(const TFormClass &FClass, int FormDurumKodu) {
  TForm *Main = ApplicationMainForm();
  if (!Main)
    return nullptr;
  for (int I = 0; I < Main->MDIChildCount(); ++I) {
    TForm *F = Main->MDIChildren(I);
    if (!F || !FClass.IsInstance(F))
      continue;
    if (FormDurumKodu < 0)
      return F;
    if (IsPublishedProp(F, QStringLiteral("FormDurumKodu")) &&
        GetPropValue(F, QStringLiteral("FormDurumKodu")).toInt() == FormDurumKodu)
      return F;
  }
  return nullptr;
}

// Finds the form through the sender's Owner, so the sender must be owned directly by the form it
// toggles. Restoring works always, while maximizing needs the form's maximize icon.
void TDkGenelCmp::FormMinimizeMaximize(TObject *Sender) {
  auto *C = dynamic_cast<TComponent *>(Sender);
  TForm *F = C ? dynamic_cast<TForm *>(C->Owner()) : nullptr;
  if (!F)
    return;
  if (F->WindowState() == wsMaximized)
    F->SetWindowState(wsNormal);
  else if (F->BorderIcons() & biMaximize)
    F->SetWindowState(wsMaximized);
}

// Ctrl+Tab goes to the next page and Ctrl+Shift+Tab to the previous one. Handled is set only when
// a page control was found; otherwise the key keeps its usual effect.
void TDkGenelCmp::FormShortCut(TWMKey &Msg, bool &Handled) {
  TForm *Main = ApplicationMainForm();
  TForm *Child = Main ? Main->ActiveMDIChild() : nullptr;
  if (!Child || Msg.CharCode != VK_TAB || !Msg.Shift.Contains(ssCtrl))
    return;
  TControl *Active = Child->ActiveControl();
  TPageControl *Pages = dynamic_cast<TPageControl *>(Active);
  // Climbing from the focused control stops at the first tab sheet, so with nested page controls
  // the innermost one changes its page.
  if (!Pages && Active)
    for (QWidget *W = Active->BoundsWidget(); W && W != Child; W = W->parentWidget())
      if (auto *Sheet = dynamic_cast<TTabSheet *>(W)) {
        Pages = Sheet->PageControl();
        break;
      }
  if (!Pages)
    return;
  Pages->SelectNextPage(!Msg.Shift.Contains(ssShift));
  Handled = true;
}

// Form is both input and result. A non-null Form is brought to the front, unless MultiCreate with
// code -1 asks for another instance; otherwise a new form is made and stored in it. When the
// rights check refuses, Form stays as it was and no step is reported.
void TDkGenelCmp::FormGoster(const TFormClass &FClass, TForm *&Form, bool Showing, bool MultiCreate,
                             TZenvaraFormYetkiKontrol FormYetkiKontrol, TNotifyEvent AssignFormHeader,
                             TObject *DkTabMenu, bool Performans_KSY, bool Performans_VKEND,
                             TDkFFormExtPopup *DkExtPopup, std::int16_t MultiCreateDurumKodu,
                             bool SinirsizMultiForm, TComponent *FormOwner, TStepStateEvent AStepState) {
  // 1.
  DebugTrace(QStringLiteral("FormGoster-Before"), FClass.ClassName);
  TForm *Main = ApplicationMainForm();
  // Remembered before a new form can become the active child; step 22 needs the previous one.
  TForm *OldActive = Main && Main->MDIChildCount() > 0 ? Main->ActiveMDIChild() : nullptr;
  // A null DkTabMenu keeps the tab bar of an earlier call. The assignment precedes the rights
  // check, so it holds even if the form is refused.
  if (DkTabMenu)
    TabMenu = DkTabMenu;
  // 2.
  if (FormYetkiKontrol && !FormYetkiKontrol(FClass, MultiCreateDurumKodu))
    return;
  // 3.
  if (MultiCreate && !SinirsizMultiForm && MultiCreateDurumKodu >= 0)
    Form = FindFormClass(FClass, MultiCreateDurumKodu);

  // Form is captured by reference: ssBeforeCreate still passes the old value, and the later steps
  // pass the new form.
  const auto Step = [&](TStepState S) {
    if (AStepState)
      AStepState(Form, S);
  };

  // 4.
  if (Form && !(MultiCreate && MultiCreateDurumKodu == -1)) {
    // These messages are posted, so activation and the locate request are handled from the queue
    // and not inside this call.
    if (Main && Main->ClientHandle())
      PostMessage(Main->ClientHandle(), Form->WindowState() == wsMinimized ? WM_MDIRESTORE : WM_MDIACTIVATE,
                  static_cast<WPARAM>(Form->Handle()), 0);
    PostMessage(Form->Handle(), WM_DATASETLOCATE, 0, 0);
  } else {
    // 5.
    Step(ssBeforeCreate);
    std::unique_ptr<TFormCreateTiming> Timing;
    if (AU_FormCreateTimeStep) {
      // Starts before the constructor runs, so the measured time covers creation as well as
      // preparation.
      Timing = std::make_unique<TFormCreateTiming>(*this, FClass.ClassName);
      Timing->Start();
    }
    Form = FClass.Create(FormOwner);
    Step(ssAfterCreate);
    // 6. A Unicode database: the form's string fields become wide-string fields.
    if (DBIsUnicode())
      FieldToUnicode(Form, false);
    // 7. Every edit box gets the program's own context menu.
    TCustomContextMenu::AddComponentContextMenu(Form);
    // 8.
    if (MultiCreateDurumKodu >= 0 && IsPublishedProp(Form, QStringLiteral("FormDurumKodu")))
      SetPropValue(Form, QStringLiteral("FormDurumKodu"), static_cast<int>(MultiCreateDurumKodu));
    // 9.
    ControlDilYukle(Form);
    // 10. The header is looked up as any component name: A-Z case-blind.
    auto *Header = dynamic_cast<TDKFormHeader *>(Form->TComponent::FindComponent(QStringLiteral("DkFormHeader1")));
    if (Header) {
      // Runs after the translation in step 9 and before steps 11 and 12, which read the title the
      // callback may have set.
      if (AssignFormHeader)
        AssignFormHeader(Header);
      Header->OnDblClick = [this](TObject *Sender) { FormMinimizeMaximize(Sender); };
    }
    // 11.
    if (MultiCreate && MultiCreateDurumKodu == -1 && Header) {
      // Counts the other open forms of exactly this class: with two of them open, the new title
      // ends in " (3)".
      int Count = 0;
      if (Main)
        for (int I = 0; I < Main->MDIChildCount(); ++I)
          if (Main->MDIChildren(I) != Form && FClass.IsExactly(Main->MDIChildren(I)))
            ++Count;
      Header->SetTitle(Header->Title() + QStringLiteral(" (") + QString::number(Count + 1) + QLatin1Char(')'));
    }
    // 12.
    Form->SetCaption(Header && !Header->Title().isEmpty() ? Header->Title() : QString());
    // 13. The tab bar of open forms makes the form's tab.
    if (Showing && TabMenu && !VeritabaniDilIslemi)
      if (auto *TabBar = dynamic_cast<IDkFormTabBar *>(TabMenu))
        TabBar->AddFormTab(Form);

    // 14. Component walk.
    QStringList UsedAccelerators;
    // The walk only collects these; the steps after it use them. For the status bar, both storages
    // and the skin provider, the first one found counts.
    bool HasPageControl = false;
    TActionList *ActionKS = nullptr;
    TStatusBar *StatusBar = nullptr;
    TJvFormStorage *FormStorage = nullptr;
    TJvAppIniFileStorage *IniStorage = nullptr;
    TsSkinProvider *SkinProvider = nullptr;
    const bool Skinned = SkinManagerActive();
    QList<TButton *> NavButtons[4];
    const bool IsListForm = StartsWithF(Form->Name());
    const bool Turkish = TurkceAraYuz();
    // In the else-if chain the first matching branch ends the search, so a new branch for a
    // derived class must stand before that of its base class. The tests from TCalcEdit on lie
    // outside the chain and reach every component.
    WalkComponents(Form, [&](TComponent *C) {
      if (As<TPageControl>(C))
        HasPageControl = true;
      if (auto *AL = As<TActionList>(C)) {
        // The form's own shortcuts, else the record actions' shortcuts.
        if (C->Name() == QStringLiteral("ActionKS")) {
          ActionKS = AL;
          KisayolAktarForm(AL);
        } else if (C->Name() == QStringLiteral("ActionDS")) {
          KisayolAktarNavigator(AL);
        }
      } else if (auto *Nav = As<TDBNavigator>(C)) {
        NavigatorResimAktar(Nav);
      } else if (const int N = NavButtonIndex(C); N >= 0) {
        NavButtons[N].append(As<TButton>(C));
      } else if (auto *A = As<TAction>(C); A && C->Name() == QStringLiteral("KAYIT_SAYISI")) {
        A->SetVisible(!Performans_KSY);
        A->SetEnabled(!Performans_KSY);
      } else if (auto *Grid = As<TDKRXDBGrid>(C)) {
        Grid->SetKeyVK_END(Performans_VKEND);
        Grid->SetUseXPThemes(false);
        Grid->SetBooleanEditor(false);
        Grid->SetTitleButtonAllowMove(true);
        Grid->SetDkGenel1(this);
        if (IsListForm)
          Grid->SetDk_Options(Grid->Dk_Options() | Export_Graphics);
      } else if (auto *TS = As<TTabSheet>(C)) {
        TS->SetCaption(TabSheetAccelerator(TS->Caption(), UsedAccelerators));
        // The exit checks of the focused control run before the page changes.
        TS->OnShow = [](TObject *Sender) { TabSheetOnShow(Sender); };
        // Each sheet sets the same handler on its page control again, which does no harm. A page
        // control without sheets gets none.
        if (TPageControl *P = TS->PageControl())
          P->OnChanging = [](TObject *Sender, bool &AllowChange) { PageControlChange(Sender, AllowChange); };
      } else if (auto *Radio = As<TDkFiltreRadioGroup>(C)) {
        // Off and on again: the group paints over the form's background anew.
        Radio->SetParentBackground(false);
        Radio->SetParentBackground(true);
      } else if (auto *SB = As<TStatusBar>(C); SB && !StatusBar) {
        StatusBar = SB;
      } else if (auto *Combo = As<TComboBox>(C); Combo && !Combo->OnDropDown) {
        // Only combo boxes without a drop-down handler get this one, so a form's own handler is
        // kept.
        Combo->OnDropDown = [](TObject *Sender) { ComboDropDown(Sender); };
      } else if (auto *FEdit = As<TDkFiltreEdit>(C)) {
        // The filter edits write their fragments in the connection's dialect.
        FEdit->SetDatabaseType(DatabaseType);
      } else if (auto *FDate = As<TDkFiltreDateEdit>(C)) {
        FDate->SetDatabaseType(DatabaseType);
        FDate->SetF_FieldType(DBDateType);
      } else if (auto *FTime = As<TDkFiltreTimeEdit>(C)) {
        FTime->SetDatabaseType(DatabaseType);
      } else if (auto *Text = As<TDBText>(C); Text && Text->DataSource()) {
        // A closed dataset shows no designed text.
        if (TDataSet *D = Text->DataSource()->DataSet(); !D || !D->Active())
          Text->SetCaption(QString());
      } else if (auto *FS = As<TJvFormStorage>(C); FS && !FormStorage) {
        FormStorage = FS;
      } else if (auto *IS = As<TJvAppIniFileStorage>(C); IS && !IniStorage) {
        IniStorage = IS;
      } else if (auto *SP = As<TsSkinProvider>(C)) {
        if (!SkinProvider)
          SkinProvider = SP;
      } else if (auto *Bar = As<TPanel>(C);
                 Bar && Bar->BorderStyle() == bsNoneBorder && Bar->BevelOuter() == bvNone &&
                 Bar->BevelInner() == bvNone) {
        Bar->SetSkinSection(QStringLiteral("BARTITLE"));
      } else if (auto *DBCalc = As<TDBCalcEdit>(C)) {
        // A stored zero shows as zero, not as an empty edit.
        DBCalc->SetZeroEmpty(false);
      } else if (auto *DBDate = As<TDBDateEdit>(C)) {
        DBDate->SetReadOnly(false);
      } else if (auto *Box = As<TGroupBox>(C)) {
        Box->SetParentBackground(true);
      }
      // For every component.
      if (auto *Calc = As<TCalcEdit>(C)) {
        Calc->SetDecimalPlacesAlwaysShown(true);
        Calc->SetFormatOnEditing(true);
      }
      if (As<TControl>(C) && IsPublishedProp(C, QStringLiteral("F_Collate")))
        SetPropValue(C, QStringLiteral("F_Collate"), DBCollate);
      // Other languages have longer captions: tool bars wider than their parent shorten them.
      if (auto *Bar = As<TToolBar>(C); Bar && !Turkish)
        SetToolBarWidth(Bar);
      // Must stay after the chain: the BARTITLE branch recognises its panels by an outer bevel of
      // bvNone, which this line changes to bvRaised.
      if (auto *P = As<TPanel>(C); P && Skinned && P->BevelOuter() == bvNone)
        P->SetBevelOuter(bvRaised);
      // Called once for every component visited, but handed the form and not the component.
      if (AfterFormComponentCreateTrigger)
        AfterFormComponentCreateTrigger(Form);
    });
    // Record navigation buttons.
    static const char *NavCaptions[4] = {"İlk Kayıt", "Önceki", "Sonraki", "Son Kayıt"};
    auto *Nav32 = dynamic_cast<TDBNavigator *>(DBNavigator32);
    for (int I = 0; I < 4; ++I)
      for (TButton *B : NavButtons[I]) {
        QFont F = B->font();
        F.setBold(false);
        B->setFont(F);
        if (Nav32) {
          // The 32-pixel navigator's image of the same move, left of the caption.
          B->SetImages(Nav32->Images());
          // With a FirstImageIndex of 10, the "next" button (I = 2) shows image 12.
          B->SetImageIndex(Nav32->FirstImageIndex() + I);
          B->SetHint(Nav32->ButtonHint(I));
        }
        // At a width of 85 the translated caption appears; at 84 or less the caption is emptied.
        B->SetCaption(B->Width() > 84 ? _(QString::fromUtf8(NavCaptions[I])) : QString());
      }
    // 15. Filter button of list forms.
    if (IsListForm && StatusBar && DkExtPopup) {
      auto *Btn = new TButton(Form);
      Btn->SetParent(StatusBar);
      QFont F = Btn->font();
      F.setBold(false);
      Btn->setFont(F);
      // Leaves 20 pixels free on the right: in a status bar 1000 wide the button spans 800 to 980.
      // The anchor below takes the same 180 + 20, and the two must change together.
      Btn->SetBounds(StatusBar->Width() - 180 - 20, 3, 180, 17);
      new TRightAnchor(StatusBar->Widget(), Btn->Widget(), 180 + 20);
      Btn->SetCaption(_(QStringLiteral("Filtreleme Seçenekleri")));
      Btn->setToolTip(Btn->Caption() + QStringLiteral(" (Ctrl+G)"));
      Btn->SetName(QStringLiteral("Button_FiltreKaydet"));
      Btn->setCursor(Qt::PointingHandCursor);
      // The popup may be freed before the button, and a click then does nothing. Btn can be
      // captured plainly because it is also the connection's context, which ends the connection
      // when it is destroyed.
      QPointer<TDkFFormExtPopup> Popup(DkExtPopup);
      QObject::connect(Btn, &QPushButton::clicked, Btn, [Popup, Btn] {
        if (Popup)
          Popup->PopupUnder(Btn);
      });
      Btn->Show();
      if (ActionKS) {
        // Added after KisayolAktarForm has handled this list, so that call does not see it. The
        // shortcut goes through the button's click and takes the same path as the mouse.
        auto *A = new TAction(Form);
        A->SetActionList(ActionKS);
        A->SetShortCut(TextToShortCut(QStringLiteral("Ctrl+G")));
        QPointer<TButton> Target(Btn);
        A->OnExecute = [Target](TObject *) {
          if (Target)
            Target->click();
        };
      }
      FLastFilterExtPopup = DkExtPopup;
    }
    // 16. The form's skin provider.
    if (!SkinProvider && !TsSkinProvider::Of(Form) && DefaultManager())
      new TsSkinProvider(Form);
    // 17. The per-user placement storage of a form whose placement storage has no file.
    if (FormStorage && !IniStorage)
      CreateJvStorage(Form, FormStorage);
    // 18.
    Step(ssLoaded);
    // 19. Alt down and up, so the accelerators show underlined.
    PostMessage(Form->Handle(), WM_KEYDOWN, VK_MENU, 0);
    PostMessage(Form->Handle(), WM_KEYUP, VK_MENU, 0);
    // 20.
    SendMessage(Form->Handle(), WM_DEFAULTAYARYUKLE, 0, 0);
    // 21. The run-time layouts, when a layout designer runs.
    if (FormYerlesimHook())
      FormYerlesimHook()(Form);
    // 22.
    if (Showing && Main && Main->FormStyle() == fsMDIForm) {
      // In MDI a maximized active child hands its state to the next one, so the old form is
      // restored first when the new one may not be maximized.
      if (OldActive && !(Form->BorderIcons() & biMaximize) && OldActive->WindowState() == wsMaximized)
        OldActive->SetWindowState(wsNormal);
      if (auto *B = dynamic_cast<TDkFormBaseF *>(Form))
        B->SetDkGenelB(this);
      // Comes after the preparation and after WM_DEFAULTAYARYUKLE, which was sent and not posted,
      // so the form becomes an MDI child with its defaults requested and DkGenelB set.
      Form->SetFormStyle(fsMDIChild);
    }
    // 23.
    PostMessage(Form->Handle(), WM_OZELISLEMLER, 0, 0);
    // WM_OZELISLEMLER was only posted, so its work is not part of the measured time, while the
    // sent WM_DEFAULTAYARYUKLE is.
    if (Timing)
      Timing->Finish();
    if (HasPageControl)
      Form->OnShortCut = [this](TWMKey &Msg, bool &Handled) { FormShortCut(Msg, Handled); };
    // Runs for newly made forms only; bringing an open one to the front skips it.
    if (AfterFormCreateTrigger)
      AfterFormCreateTrigger(Form);
  }
  // 24.
  Step(ssCompleted);
  DebugTrace(QStringLiteral("FormGoster-After"), FClass.ClassName);
}

// Returns a reference, so assigning to the result installs the hook and assigning nullptr removes
// it. The local static exists from the first call, whatever the order in which other globals are
// initialised.
TFormYerlesimHook &FormYerlesimHook() {
  static TFormYerlesimHook Hook;
  return Hook;
}
