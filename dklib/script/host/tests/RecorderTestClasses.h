/*
 * Gives tests small classes that are both QObject and TComponent, so that properties, enumerations
 * and methods can be found by name through Qt's meta-object. QObject has to stay the first base,
 * as moc requires. The methods leave their effect in public members such as Items, Args and
 * Refreshes, where a test can read what a call did.
 */
#pragma once
// Classes the recorder and helper tests describe: published properties of several kinds,
// an enumeration from 0 and one from 1, an event property, overloaded invokable methods,
// and a component with a parameterless method and a two-argument one.
#include "platform/vcl/Component.h"
#include "platform/vcl/Events.h"

#include <QObject>
#include <QStringList>
#include <QVariant>

class TRecChild : public QObject, public TComponent {
  Q_OBJECT
  Q_PROPERTY(QString Note READ Note WRITE SetNote)

public:
  explicit TRecChild(TComponent *AOwner = nullptr) : TComponent(AOwner) {}
  QString ClassName() const override { return QStringLiteral("TRecChild"); }
  QString Note() const { return FNote; }
  void SetNote(const QString &A) { FNote = A; }

private:
  QString FNote;
};

class TRecSample : public QObject, public TComponent {
  Q_OBJECT
public:
  enum TRecKind { rkRoom, rkSuite, rkVilla };
  Q_ENUM(TRecKind)
  enum TRecLevel { rlFirst = 1, rlSecond };
  Q_ENUM(TRecLevel)

private:
  Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
  Q_PROPERTY(int Total READ Total)
  Q_PROPERTY(TRecKind Kind READ Kind WRITE SetKind)
  Q_PROPERTY(TRecLevel Level READ Level WRITE SetLevel)
  Q_PROPERTY(int Color READ Color WRITE SetColor)
  Q_PROPERTY(int OnChange READ OnChangeTag)

public:
  explicit TRecSample(TComponent *AOwner = nullptr) : TComponent(AOwner) {}
  QString ClassName() const override { return QStringLiteral("TRecSample"); }
  QString Caption() const { return FCaption; }
  void SetCaption(const QString &A) { FCaption = A; }
  // Derived from Items, so it follows both Add overloads without a counter of its own.
  int Total() const { return static_cast<int>(Items.size()); }
  TRecKind Kind() const { return FKind; }
  void SetKind(TRecKind A) { FKind = A; }
  TRecLevel Level() const { return FLevel; }
  void SetLevel(TRecLevel A) { FLevel = A; }
  int Color() const { return FColor; }
  void SetColor(int A) { FColor = A; }
  // Gives the OnChange property a constant to read. The handler itself is the public member
  // OnChange, which this value does not reflect.
  int OnChangeTag() const { return 0; }

  Q_INVOKABLE int Add(const QString &S) {
    Items << S;
    return Total() - 1;
  }
  // Returns the index of the last item: on an empty list a count of 3 gives 2, and a count of 0
  // gives -1.
  Q_INVOKABLE int Add(const QString &S, int ACount) {
    for (int I = 0; I < ACount; ++I)
      Items << S;
    return Total() - 1;
  }

  QStringList Items;
  // Set from outside; this class neither creates nor deletes it.
  TRecChild *Child = nullptr;
  TNotifyEvent OnChange;

private:
  QString FCaption;
  TRecKind FKind = rkRoom;
  // Starts at rlFirst, which is 1, because 0 is no value of this enumeration.
  TRecLevel FLevel = rlFirst;
  int FColor = 0;
};

// Overloads with 2 and 10 parameters.
class TRecWide : public QObject, public TComponent {
  Q_OBJECT
public:
  QString ClassName() const override { return QStringLiteral("TRecWide"); }
  Q_INVOKABLE int Put(int A, int B) { return A + B; }
  // Differs from the other Put by the number of arguments alone, since all of them are int.
  Q_INVOKABLE int Put(int A, int B, int C, int D, int E, int F, int G, int H, int I, int J) {
    return A + B + C + D + E + F + G + H + I + J;
  }
};

// A component the helper calls: B takes two texts, Refresh none.
class TCallTarget : public QObject, public TComponent {
  Q_OBJECT
public:
  explicit TCallTarget(TComponent *AOwner = nullptr) : TComponent(AOwner) {}
  QString ClassName() const override { return QStringLiteral("TCallTarget"); }
  Q_INVOKABLE QString B(const QString &X, const QString &Y) {
    Args = {X, Y};
    return X + u'|' + Y;
  }
  Q_INVOKABLE qint64 Twice(qint64 N) { return 2 * N; }
  // Shows the type in which the argument arrived: an int 5 gives "int:5".
  Q_INVOKABLE QString Kind(const QVariant &V) { return QString::fromLatin1(V.typeName()) + u':' + V.toString(); }
  // Returns nothing, so the counter is the only trace of a call.
  Q_INVOKABLE void Refresh() { ++Refreshes; }
  Q_INVOKABLE int Seven() { return 7; }
  QStringList Args;
  int Refreshes = 0;
};
