// Published properties by name over Q_PROPERTY, case-blind as Delphi's.
#include "platform/vcl/Component.h"
#include "platform/vcl/TypInfo.h"

#include <QFont>
#include <QObject>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

class TPropComp : public QObject, public TComponent {
  Q_OBJECT
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
  Q_PROPERTY(int FormDurumKodu READ FormDurumKodu WRITE SetFormDurumKodu)
  Q_PROPERTY(QStringList Items MEMBER FItems)
  Q_PROPERTY(QString About READ About)
  Q_PROPERTY(QFont Font MEMBER FFont)
  Q_PROPERTY(QString Secret MEMBER FSecret DESIGNABLE false)
public:
  // The owner goes to the TComponent side only; the QObject side gets no parent. Objects made with
  // new in these tests are therefore freed by their owner component.
  explicit TPropComp(TComponent *AOwner = nullptr) : TComponent(AOwner) {}
  QString Caption() const { return FCaption; }
  void SetCaption(const QString &A) { FCaption = A; }
  int FormDurumKodu() const { return FKod; }
  void SetFormDurumKodu(int A) { FKod = A; }
  QString About() const { return QStringLiteral("s1.01"); }
  QStringList FItems;
  QFont FFont;
  QString FSecret;

private:
  QString FCaption;
  // Starts at -1 so that a refused write can be told from one that stored 0, which is what a
  // failed text-to-int conversion gives in Qt.
  int FKod = -1;
};

// A derived class whose names differ from its base's only in case, one of them hidden.
class TDerivedPropComp : public TPropComp {
  Q_OBJECT
  Q_PROPERTY(QString caption MEMBER FLower)
  Q_PROPERTY(int About MEMBER FAbout DESIGNABLE false)
public:
  QString FLower;
  // An int, where the base's About is a QString, so the type name alone tells which of the two a
  // lookup found.
  int FAbout = 0;
};

TEST(TypInfo, ReadAndWriteByNameIgnoringCase) {
  TPropComp C;
  SetPropValue(&C, QStringLiteral("caption"), QStringLiteral("&Kaydet"));
  EXPECT_EQ(C.Caption(), QStringLiteral("&Kaydet"));
  EXPECT_EQ(GetPropValue(&C, QStringLiteral("CAPTION")).toString(), QStringLiteral("&Kaydet"));
  SetPropValue(&C, QStringLiteral("FormDurumKodu"), 5);
  EXPECT_EQ(C.FormDurumKodu(), 5);
  // Text is converted to the property's own type, so "7" arrives in the setter as the int 7. Text
  // that is no number raises an error instead, as ErrorsAreEPropertyError shows.
  SetPropValue(&C, QStringLiteral("formdurumkodu"), QStringLiteral("7")); // converted
  EXPECT_EQ(C.FormDurumKodu(), 7);
  SetPropValue(&C, QStringLiteral("Items"), QStringList{"Tamam", "İptal"});
  EXPECT_EQ(GetPropValue(&C, QStringLiteral("items")).toStringList(), (QStringList{"Tamam", "İptal"}));
  // Through the TObject side, as the translator walks components.
  TObject *O = &C;
  // O points at the TComponent part of C, not at its QObject part, so the lookup has to cross from
  // one base to the other to reach the meta-object.
  EXPECT_EQ(GetPropValue(O, QStringLiteral("Caption")).toString(), QStringLiteral("&Kaydet"));
}

TEST(TypInfo, PublishedOrNot) {
  TPropComp C;
  EXPECT_TRUE(IsPublishedProp(&C, QStringLiteral("About")));
  // TPropComp declares neither Tag nor Name as a Q_PROPERTY; the lookup offers both for any
  // component.
  EXPECT_TRUE(IsPublishedProp(&C, QStringLiteral("tag")));
  EXPECT_TRUE(IsPublishedProp(&C, QStringLiteral("Name")));
  EXPECT_FALSE(IsPublishedProp(&C, QStringLiteral("TextHint")));
  EXPECT_FALSE(IsPublishedProp(&C, QStringLiteral("Secret")));     // not designable
  EXPECT_FALSE(IsPublishedProp(&C, QStringLiteral("objectName"))); // "Name" stands for it
  EXPECT_EQ(PropTypeName(&C, QStringLiteral("font")), QStringLiteral("QFont"));
  EXPECT_EQ(PropTypeName(&C, QStringLiteral("Items")), QStringLiteral("QStringList"));
  // An unknown name gives an empty type name here, without the exception that GetPropValue raises.
  EXPECT_EQ(PropTypeName(&C, QStringLiteral("nothing")), QString());
  // A plain TObject has no published properties.
  TObject Plain;
  EXPECT_FALSE(IsPublishedProp(&Plain, QStringLiteral("Caption")));
  EXPECT_THROW(GetPropValue(&Plain, QStringLiteral("Caption")), EPropertyError);
}

TEST(TypInfo, ErrorsAreEPropertyError) {
  TPropComp C;
  try {
    SetPropValue(&C, QStringLiteral("TextHint"), QStringLiteral("x"));
    FAIL();
  } catch (const EPropertyError &E) {
    EXPECT_EQ(E.Message, QStringLiteral("Property TextHint does not exist"));
  }
  EXPECT_THROW(GetPropValue(&C, QStringLiteral("TextHint")), EPropertyError);
  // About has no WRITE function, so it can be found and read but a write is refused.
  EXPECT_THROW(SetPropValue(&C, QStringLiteral("About"), QStringLiteral("x")), EPropertyError);
  EXPECT_THROW(SetPropValue(&C, QStringLiteral("FormDurumKodu"), QStringLiteral("beş")), EPropertyError);
  // The failed conversion just above must not have called the setter, so the starting value is
  // still there.
  EXPECT_EQ(C.FormDurumKodu(), -1);
}

TEST(TypInfo, NameAndTagOfComponentsAndTheList) {
  TPropComp Owner;
  auto *C = new TPropComp(&Owner);
  SetPropValue(C, QStringLiteral("name"), QStringLiteral("Edit1"));
  SetPropValue(C, QStringLiteral("Tag"), 12);
  EXPECT_EQ(C->Name(), QStringLiteral("Edit1"));
  EXPECT_EQ(C->Tag(), 12);
  EXPECT_EQ(GetPropValue(C, QStringLiteral("NAME")).toString(), QStringLiteral("Edit1"));
  auto *D = new TPropComp(&Owner);
  // Writing Name by property obeys the same rule as SetName: names are unique within an owner,
  // ignoring case. The error arrives as EComponentError, not turned into EPropertyError.
  EXPECT_THROW(SetPropValue(D, QStringLiteral("Name"), QStringLiteral("EDIT1")), EComponentError);
  // Name and Tag come first, then the declared properties in order of declaration. Secret is left
  // out because it is not designable, and objectName because Name stands for it.
  EXPECT_EQ(GetPropList(C), (QStringList{"Name", "Tag", "Caption", "FormDurumKodu", "Items", "About", "Font"}));
}

TEST(TypInfo, TheExactNameFirstThenTheMostDerivedOfAnyCase) {
  TDerivedPropComp C;
  const QMetaObject *Derived = &TDerivedPropComp::staticMetaObject;
  const QMetaObject *Base = &TPropComp::staticMetaObject;
  const struct {
    const char *Name;
    const QMetaObject *Of; // the class that declares the property found
    const char *Found;
  } Cases[] = {
      {"caption", Derived, "caption"}, // exact, the derived one
      {"Caption", Base, "Caption"},    // exact, the base one
      {"CAPTION", Derived, "caption"}, // case-blind: the most derived
      {"About", Base, "About"},        // the exact one is hidden: the published one of any case
      {"aBOUT", Base, "About"},
  };
  for (const auto &K : Cases) {
    const QMetaProperty P = GetPropInfo(&C, QString::fromLatin1(K.Name));
    ASSERT_TRUE(P.isValid()) << K.Name;
    // The names alone would not settle it, since both classes declare About; the declaring class
    // shows which one was chosen.
    EXPECT_EQ(P.enclosingMetaObject(), K.Of) << K.Name;
    EXPECT_STREQ(P.name(), K.Found) << K.Name;
  }
  // No property is spelled "about", so case-blind matching applies. The derived int About is
  // hidden and passed over, which leaves the base's QString.
  EXPECT_EQ(PropTypeName(&C, QStringLiteral("about")), QStringLiteral("QString"));
  // Several threads asking at once about a class nobody asked about before (its table is
  // made by one of them) all get the right answers.
  QTimer Fresh;
  std::atomic<int> Wrong = 0;
  std::vector<std::thread> Runs;
  for (int T = 0; T < 4; ++T)
    Runs.emplace_back([&Fresh, &Wrong] {
      // Each thread only reads Fresh and counts bad answers in the atomic Wrong, which the main
      // thread checks after the joins. INTERVAL must match QTimer's interval, and Secret must not
      // be found.
      for (int I = 0; I < 200; ++I)
        if (!IsPublishedProp(&Fresh, QStringLiteral("INTERVAL")) || IsPublishedProp(&Fresh, QStringLiteral("Secret")))
          ++Wrong;
    });
  for (std::thread &R : Runs)
    R.join();
  EXPECT_EQ(Wrong, 0);
}

TEST(TypInfo, WritablePropertiesOfAType) {
  const QMetaObject *M = &TPropComp::staticMetaObject;
  auto Names = [M](QMetaType AType) {
    QStringList L;
    // The results are indexes into M, inherited properties included, so they are only meaningful
    // with the same meta-object. That is also why QObject's objectName comes first in the QString
    // list.
    for (const int I : WritablePropsOfType(M, AType))
      L << QString::fromLatin1(M->property(I).name());
    return L;
  };
  EXPECT_EQ(Names(QMetaType::fromType<QFont>()), QStringList{"Font"});
  // Published or not; the read-only "About" is left out.
  EXPECT_EQ(Names(QMetaType::fromType<QString>()), (QStringList{"objectName", "Caption", "Secret"}));
  EXPECT_TRUE(Names(QMetaType::fromType<double>()).isEmpty());
  // A null meta-object is accepted and gives an empty list.
  EXPECT_TRUE(WritablePropsOfType(nullptr, QMetaType::fromType<QFont>()).isEmpty());
}

TEST(TypInfo, QtWidgetPropertiesByDelphiNames) {
  QPushButton B;
  // A plain QPushButton has no TComponent part, so the names are matched against Qt's own
  // properties: "Text" finds text and "Enabled" finds enabled. The list below keeps Qt's spelling.
  SetPropValue(&B, QStringLiteral("Text"), QStringLiteral("Tamam"));
  EXPECT_EQ(B.text(), QStringLiteral("Tamam"));
  SetPropValue(&B, QStringLiteral("Enabled"), false);
  EXPECT_FALSE(B.isEnabled());
  EXPECT_TRUE(GetPropList(&B).contains(QStringLiteral("text")));
  EXPECT_FALSE(GetPropList(&B).contains(QStringLiteral("Name"))); // not a component
}

} // namespace

#include "TypInfoTest.moc"
