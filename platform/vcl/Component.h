#pragma once
// The component model: TComponent is a mix-in that sits beside a Qt class (a component
// may be a QObject, a QWidget, or neither). It keeps the Delphi ownership tree (owner and
// owned list in creation order), the component name, the tag and free notification.
//
// Ownership is independent of the Qt parent: a control lifted into a popup window (another
// Qt parent) is still found by a walk over its owner's components, and the owner deletes
// what it owns when it is destroyed. A QWidget component deleted first by its Qt parent
// leaves its owner on its own (no double delete).
//
//   class TDkButton : public QPushButton, public TComponent { Q_OBJECT ... };
//   auto *B = new TDkButton(Form); // owned by Form, whatever its Qt parent
//
// Put the Qt class first, as above: then the component part is torn down (owned components
// freed, listeners told) while the Qt part still stands, and no override of the derived class
// is called once its destructor has run.
//
// References to other components
// ------------------------------
// A component that keeps a pointer to another component it does not own (a query's database,
// a control's image list or popup menu) keeps it in a TComponentRef<T> member, never in a raw
// pointer with FreeNotification/RemoveFreeNotification/Notification written by hand:
//
//   class TIBSQL : public TComponent {
//     std::unique_ptr<DbDriver::IDbStatement> FStatement;
//     TComponentRef<TIBDatabase> FDatabase{this, [this] { FStatement.reset(); }};
//     TComponentRef<TIBTransaction> FTransaction{this};
//   };
//   void TIBSQL::SetTransaction(TIBTransaction *AValue) { FTransaction = AValue; }
//   TIBTransaction *TIBSQL::Transaction() const { return FTransaction; }
//
// The rules every reference keeps:
// - It reads as a T* (conversion, ->, Get()) and is assigned a T* (T is a component class;
//   it must be complete where the reference is assigned, not where it is read).
// - Assigning links the holder and the new target by free notification (the holder's
//   Notification(target, opRemove) is still called when the target goes) and undoes the link
//   with the old target, unless something still needs it: another reference of the holder to
//   the same target, or a reference of the old target to the holder (the link is mutual, one
//   for both directions). A link made by hand with FreeNotification between the same two
//   components is undone with it: use references only.
// - When the target is destroyed, every reference to it is cleared first (all of them, before
//   any code of the holders runs); then the optional callback given at construction runs for
//   each cleared reference, where the holder must react (close, detach a link, repaint); then
//   the listeners' Notification(target, opRemove) as before. The reference is cleared even
//   when the link was undone by hand. The callback runs only for the target's destruction,
//   never for an assignment; it runs also while the holder is being destroyed (look at
//   ComponentState() where that matters) and must not destroy its holder. The references to
//   one target are called back in the reverse order of their assignment. Declare a reference
//   after the members its callback uses: it is then destroyed before them.
// - Destroying the reference (with its holder, as a member) lets the target go as assigning
//   nullptr does, without the callback. A reference must not outlive its holder.
// - Assigning a component whose destruction has begun (its references are being cleared)
//   stores nullptr. A component may refer to itself (no link is made for that).
// - A reference is not copied (it belongs to its holder); assigning one reference to another
//   points it at the same target. Holder nullptr: a reference kept by an object that is no
//   component (an event hook); it is cleared and called back the same, with no link.
// - Components are used from one thread; so are references.
#include "platform/rtl/CrossCast.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/TObject.h"

#include <QList>
#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>
#include <type_traits>

RTL_DECLARE_EXCEPTION(EComponentError, Exception)

enum TOperation { opInsert, opRemove };

enum TComponentStateItem : unsigned {
  csLoading = 1u << 0,
  csReading = 1u << 1,
  csWriting = 1u << 2,
  csDestroying = 1u << 3,
  csDesigning = 1u << 4,
  csUpdating = 1u << 5,
};

// A set of TComponentStateItem, read as Delphi's "csX in ComponentState".
class TComponentState {
public:
  constexpr TComponentState() = default;
  constexpr bool Contains(TComponentStateItem AItem) const { return (FBits & AItem) != 0; }
  constexpr void Include(TComponentStateItem AItem) { FBits |= AItem; }
  constexpr void Exclude(TComponentStateItem AItem) { FBits &= ~static_cast<unsigned>(AItem); }
  constexpr bool Empty() const { return FBits == 0; }

private:
  unsigned FBits = 0;
};

class TComponentRefBase;

class TComponent : public TObject {
public:
  explicit TComponent(TComponent *AOwner = nullptr);
  ~TComponent() override;

  // The Delphi class name. A QObject component answers with its meta-object class name
  // (the C++ class that carries Q_OBJECT); other components override it.
  QString ClassName() const override;

  TComponent *Owner() const { return FOwner; }

  // Owned components in creation (insertion) order.
  int ComponentCount() const { return static_cast<int>(FComponents.size()); }
  TComponent *Components(int AIndex) const; // EListError when out of range
  // Position in the owner's list (-1 without owner); setting it moves the component.
  int ComponentIndex() const;
  void SetComponentIndex(int AIndex);

  // Name: empty names are allowed; a name already used by another component of the same
  // owner (compared without regard to case, as Delphi) raises EComponentError. A QObject
  // component keeps its objectName equal to Name.
  const QString &Name() const { return FName; }
  void SetName(const QString &AName);

  intptr_t Tag() const { return FTag; }
  void SetTag(intptr_t ATag) { FTag = ATag; }

  // The owned component with this name, or nullptr. Delphi compares case-blind (A-Z);
  // Qt::CaseSensitive gives the exact comparison some library routines ask for.
  TComponent *FindComponent(const QString &AName,
                            Qt::CaseSensitivity ACase = Qt::CaseInsensitive) const;

  void InsertComponent(TComponent *AComponent);
  void RemoveComponent(TComponent *AComponent);

  // Asks that AComponent gets Notification(this, opRemove) when this component is
  // destroyed (the link is mutual and undone when either side goes). A reference to another
  // component is a TComponentRef, which makes and undoes these links itself.
  void FreeNotification(TComponent *AComponent);
  void RemoveFreeNotification(TComponent *AComponent);

  TComponentState ComponentState() const { return FComponentState; }

  // Marks this component and everything it owns as being destroyed. ~TComponent calls it;
  // a derived destructor may call it first so that its handlers see csDestroying.
  void Destroying();

  // Loading: BeginLoading marks this component and its owned ones with csLoading; EndLoading
  // calls Loaded() on each (owned ones first, then this one), which clears the flag.
  void BeginLoading();
  void EndLoading();

  // Copies the published state of another object. The base raises EConvertError
  // "Cannot assign a X to a Y", as Delphi's.
  virtual void Assign(TObject *ASource);

  // The Qt object of this component, or nullptr when it is not a QObject (also while the
  // QObject part is being destroyed).
  QObject *QtObject() const;

protected:
  // Called on the owner (and forwarded to all it owns) when a component is inserted into or
  // removed from it, and on free-notification listeners when a component is destroyed.
  // During opRemove from a destructor, AComponent is already partly destroyed: compare the
  // pointer only.
  virtual void Notification(TComponent *AComponent, TOperation AOperation);
  virtual void Loaded();
  void SetDesigning(bool AValue);
  // Raises EComponentError when another owned component already has the name.
  void ValidateRename(TComponent *AComponent, const QString &ACurName, const QString &ANewName);

private:
  friend class TComponentRefBase;
  void SetReference(TComponent *AOwner);
  void DestroyComponents();
  void ClearReferences();

  TComponent *FOwner = nullptr;
  QList<TComponent *> FComponents;
  QList<TComponent *> FFreeNotifies;
  // The references (TComponentRef) that point at this component.
  QList<TComponentRefBase *> FReferrers;
  bool FFreeing = false; // the destructor has begun clearing the references
  QString FName;
  intptr_t FTag = 0;
  TComponentState FComponentState;
};

// The part of TComponentRef that does not depend on the target's type.
class TComponentRefBase {
public:
  TComponentRefBase(const TComponentRefBase &) = delete;
  TComponentRefBase &operator=(const TComponentRefBase &) = delete;

  TComponent *Holder() const { return FHolder; }
  // The target as a component (nullptr when none).
  TComponent *Target() const { return FTarget; }

protected:
  explicit TComponentRefBase(TComponent *AHolder, std::function<void()> AOnFreed = {})
      : FHolder(AHolder), FOnFreed(std::move(AOnFreed)) {}
  ~TComponentRefBase();
  // ATarget is AObject seen as its component part (the same object).
  void SetTarget(TComponent *ATarget, void *AObject);
  void *Object() const { return FObject; }

private:
  friend class TComponent;
  TComponent *FHolder;
  std::function<void()> FOnFreed;
  TComponent *FTarget = nullptr;
  void *FObject = nullptr;
  // Set between the clearing by a destroyed target and this reference's callback.
  TComponent *FFreedBy = nullptr;
};

// A reference of AHolder to another component; see "References to other components" above.
template <class T> class TComponentRef : public TComponentRefBase {
public:
  explicit TComponentRef(TComponent *AHolder, std::function<void()> AOnFreed = {})
      : TComponentRefBase(AHolder, std::move(AOnFreed)) {}
  TComponentRef(const TComponentRef &) = delete;
  TComponentRef &operator=(const TComponentRef &AOther) {
    Set(AOther.Get());
    return *this;
  }
  TComponentRef &operator=(T *AValue) {
    Set(AValue);
    return *this;
  }

  void Set(T *AValue) {
    static_assert(std::is_base_of_v<TComponent, T>, "a reference points at a component");
    SetTarget(AValue, AValue);
  }
  T *Get() const { return static_cast<T *>(Object()); }
  operator T *() const { return Get(); }
  T *operator->() const { return Get(); }
};

// The component part of a Qt object, or nullptr.
inline TComponent *ComponentOf(QObject *AObject) { return CrossCast<TComponent>(AObject); }
template <class T> T *ComponentAs(TComponent *AComponent) { return dynamic_cast<T *>(AComponent); }

// Delphi's SameText: equal ignoring the case of the letters A-Z only.
bool SameComponentName(const QString &A, const QString &B);
