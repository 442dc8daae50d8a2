// The object stream: writes a graph of objects that point at one another so that every object
// is stored once and every further pointer to it becomes a back-reference by number, and reads
// such a graph back. Stored classes are created by name from a registry filled at start.
//
// Reading files written by others: every reference is checked against the class it must have,
// an object may have only one owner, and objects that nobody took over are freed with the
// stream, so a damaged file ends in an exception, never in a dangling pointer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace wirkon::core {

class TObjectStream;

// Messages of the stream errors.
inline constexpr const char* kUngueltigeObjektId = "Ungültige Objekt-ID";
inline constexpr const char* kKlasseNichtRegistriert = "Klasse nicht registriert";
inline constexpr const char* kDateiBeschaedigt = "Die Datei ist beschädigt.";

class EStreamError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
// The file cannot be opened for reading / created for writing.
class EFOpenError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};
class EFCreateError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};
// The file layer reported an error.
class EReadError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};
class EWriteError : public EStreamError {
 public:
  using EStreamError::EStreamError;
};
// The data ended inside a field, or a field holds a value that no writer produces.
class EDateiBeschaedigt : public EStreamError {
 public:
  EDateiBeschaedigt() : EStreamError(kDateiBeschaedigt) {}
};

// Base of every object that can be stored. The parameterless constructor of a class is its
// empty constructor (`CreateLeer`) through which the stream creates it by name.
class TStreamableObject {
 public:
  virtual ~TStreamableObject() = default;
  TStreamableObject() = default;
  TStreamableObject(const TStreamableObject&) = delete;
  TStreamableObject& operator=(const TStreamableObject&) = delete;

  // The stored class name.
  virtual const char* ClassName() const = 0;
  // Reads / writes the object's own fields.
  virtual void Laden(TObjectStream& s) = 0;
  virtual void Speichern(TObjectStream& s) const = 0;
};

// Class registry: stored class name -> factory.
using Klassenfabrik = std::function<std::unique_ptr<TStreamableObject>()>;
void RegisterClass(std::string name, Klassenfabrik fabrik);
template <class T>
void RegisterClass() {
  RegisterClass(T::Klassenname, [] { return std::unique_ptr<TStreamableObject>(new T()); });
}
// nullptr when the name is not registered (names compare exactly).
const Klassenfabrik* KlasseSuchen(std::string_view name);

struct TObjectEntry {
  TStreamableObject* Objekt = nullptr;
  std::int32_t Nummer = 0;
};

// The table of one stream: objects and their numbers, in the order they were added.
class TObjectList {
 public:
  std::int32_t LetzteNummer = 0;

  // Writer side: a new entry with number LetzteNummer + 1.
  std::int32_t NeuAufnehmen(const TStreamableObject* objekt);
  // Reader side: a new entry with the number read.
  void Aufnehmen(std::int32_t nummer, TStreamableObject* objekt);
  // 0 when absent; the first entry wins.
  std::int32_t NummerVon(const TStreamableObject* objekt) const;
  // nullptr when absent; the first entry wins.
  TStreamableObject* ObjektZuNummer(std::int32_t nummer) const;
  // Drops every entry of the object (it was freed).
  void Entfernen(const TStreamableObject* objekt);

  std::size_t Anzahl() const { return eintraege_.size(); }
  const TObjectEntry& Eintrag(std::size_t i) const { return eintraege_[i]; }

 private:
  void IndexNeuAufbauen();

  std::vector<TObjectEntry> eintraege_;
  std::unordered_map<std::int32_t, std::size_t> nachNummer_;
  std::unordered_map<const TStreamableObject*, std::size_t> nachObjekt_;
};

class TObjectStream {
 public:
  enum class Modus { Lesen, Schreiben };

  // Opens the file for reading (name resolved without regard to case) or creates (truncates)
  // it for writing. Throws EFOpenError / EFCreateError.
  TObjectStream(const std::string& dateiname, Modus modus);
  // An in-memory stream: reads `daten`.
  explicit TObjectStream(std::string daten);
  // An in-memory stream for writing; Inhalt() gives the bytes.
  TObjectStream();
  // Frees the objects that were read but never taken over by an owner, then closes the file.
  ~TObjectStream();

  TObjectStream(const TObjectStream&) = delete;
  TObjectStream& operator=(const TObjectStream&) = delete;

  TObjectList& Objekttabelle() { return tabelle_; }

  // Format version of the document being read or written; objects gate fields by it.
  int Formatversion() const { return formatversion_; }
  void FormatversionSetzen(int v) { formatversion_ = v; }

  // Bytes written so far (in-memory stream) / file contents for a file stream after Flush.
  std::string Inhalt() const;
  void Flush();

  // Bytes left to read; what a count read from the stream can at most stand for.
  std::uint64_t Restgroesse();

  // Raw bytes. Lesen returns how many arrived; LesenGenau throws EDateiBeschaedigt when fewer.
  void Schreiben(const void* daten, std::size_t n);
  std::size_t Lesen(void* daten, std::size_t n);
  void LesenGenau(void* daten, std::size_t n);

  void ByteSchreiben(std::uint8_t v) { Schreiben(&v, 1); }
  void Int16Schreiben(std::int16_t v);
  void Int32Schreiben(std::int32_t v);
  void UInt32Schreiben(std::uint32_t v);
  void DoubleSchreiben(double v);
  std::uint8_t ByteLesen();
  std::int16_t Int16Lesen();
  std::int32_t Int32Lesen();
  std::uint32_t UInt32Lesen();
  double DoubleLesen();

  // Text: length byte and at most 255 CP1252 characters; UTF-8 inside the program.
  void TextSchreiben(std::string_view utf8);
  std::string TextLesen();

  // One object reference: tag 0 nil, 1 new object, 2 back-reference.
  void ObjektSchreiben(const TStreamableObject* objekt);
  // Reads one reference; creates and loads the object when it is new. The result is owned by
  // the stream until an owner takes it over (Uebernehmen) or the stream ends.
  TStreamableObject* ObjektLesen();

  // A reference that must be nil or an object of class T; it is not taken over.
  template <class T>
  T* VerweisLesen() {
    TStreamableObject* o = ObjektLesen();
    if (!o) return nullptr;
    T* t = dynamic_cast<T*>(o);
    if (!t) throw EStreamError(kUngueltigeObjektId);
    return t;
  }
  // A reference to an object of class T that the caller owns from now on; nil gives nullptr.
  // An object that already has an owner, or that the stream did not create, is refused.
  template <class T>
  std::unique_ptr<T> BesitzLesen() {
    T* t = VerweisLesen<T>();
    if (!t) return nullptr;
    Uebernehmen(t);
    return std::unique_ptr<T>(t);
  }
  // Marks an object read by this stream as owned by the caller.
  void Uebernehmen(TStreamableObject* objekt);
  // Throws "Ungültige Objekt-ID" when an object was read that no owner took over.
  void WaisenPruefen() const;

  // Deepest nesting of objects inside objects that a file may have.
  static constexpr int kMaxTiefe = 64;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  TObjectList tabelle_;
  // Objects this stream created while reading -> taken over by an owner.
  std::unordered_map<TStreamableObject*, bool> erzeugt_;
  int formatversion_ = 5;
  int tiefe_ = 0;
};

}  // namespace wirkon::core
