#pragma once

#include "pdf/PdfOutput.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The in-memory PDF objects and the exact bytes each one writes.
//
// Ownership: a container (array, dictionary element, stream) owns the direct
// objects it holds. Indirect objects belong to the registry alone; putting
// one into a container stores a TPdfVirtualObject carrying its number, so an
// indirect object may be referenced from many places and is freed once.

enum class PdfObjectKind : std::uint8_t { okDirect = 0, okIndirect = 1, okVirtual = 2 };

class TPdfObject {
public:
    TPdfObject() = default;
    virtual ~TPdfObject() = default;
    TPdfObject(const TPdfObject&) = delete;
    TPdfObject& operator=(const TPdfObject&) = delete;

    PdfObjectKind ObjectKind() const { return kind_; }
    std::int32_t ObjectNumber() const { return number_; }
    std::int32_t GenerationNumber() const { return generation_; }

    // The object as written inside another object: its value when direct,
    // else a reference "n g R".
    void WriteTo(PdfOutput& out);
    // The object as a numbered body of the file.
    void WriteIndirect(PdfOutput& out);
    // Called by the registry only.
    void AssignNumber(std::int32_t number);

    // The object's own syntax. Streams set their "Length" on the way, so
    // writing is not const.
    virtual void WriteValue(PdfOutput& out);

protected:
    void setKind(PdfObjectKind kind) { kind_ = kind; }
    void setNumber(std::int32_t number) { number_ = number; }

private:
    PdfObjectKind kind_ = PdfObjectKind::okDirect;
    std::int32_t number_ = -1;
    std::int32_t generation_ = 0;
};

// The registry that numbers indirect objects and resolves references.
class TPdfObjectMgr {
public:
    virtual ~TPdfObjectMgr() = default;

    // Takes a direct object over and registers it under the next number.
    // Anything else is refused; an indirect object is never owned by the
    // caller (the registry has it), so it is let go, not freed.
    virtual TPdfObject* AddObject(std::unique_ptr<TPdfObject> object) = 0;
    virtual TPdfObject* ObjectAt(std::int32_t number) const = 0;

    template <class T>
    T* add(std::unique_ptr<T> object)
    {
        return static_cast<T*>(AddObject(std::unique_ptr<TPdfObject>(std::move(object))));
    }
};

// Stands for an indirect object inside a container.
class TPdfVirtualObject : public TPdfObject {
public:
    // Placeholders are made by containers through CreateVirtual only.
    TPdfVirtualObject();
    static std::unique_ptr<TPdfVirtualObject> CreateVirtual(std::int32_t number);

private:
    struct FromNumber {};
    TPdfVirtualObject(FromNumber, std::int32_t number);
};

class TPdfNull : public TPdfObject {
public:
    void WriteValue(PdfOutput& out) override;
};

class TPdfBoolean : public TPdfObject {
public:
    explicit TPdfBoolean(bool value = false) : value_(value) {}
    bool Value() const { return value_; }
    void setValue(bool value) { value_ = value; }
    void WriteValue(PdfOutput& out) override;

private:
    bool value_;
};

class TPdfNumber : public TPdfObject {
public:
    explicit TPdfNumber(std::int32_t value = 0) : value_(value) {}
    std::int32_t Value() const { return value_; }
    void setValue(std::int32_t value) { value_ = value; }
    void WriteValue(PdfOutput& out) override;

private:
    std::int32_t value_;
};

class TPdfReal : public TPdfObject {
public:
    explicit TPdfReal(double value = 0.0) : value_(value) {}
    double Value() const { return value_; }
    void setValue(double value) { value_ = value; }
    void WriteValue(PdfOutput& out) override;

private:
    double value_;
};

// A byte string (Windows-1252), always written in the literal form.
class TPdfText : public TPdfObject {
public:
    explicit TPdfText(std::string value = {}) : value_(std::move(value)) {}
    const std::string& Value() const { return value_; }
    void setValue(std::string value) { value_ = std::move(value); }
    void WriteValue(PdfOutput& out) override;

private:
    std::string value_;
};

// A name; the value is held without its leading "/".
class TPdfName : public TPdfObject {
public:
    explicit TPdfName(std::string value = {}) : value_(std::move(value)) {}
    const std::string& Value() const { return value_; }
    void setValue(std::string value) { value_ = std::move(value); }
    void WriteValue(PdfOutput& out) override;

private:
    std::string value_;
};

// Bytes written exactly as they are.
class TPdfBinary : public TPdfObject {
public:
    std::string& Data() { return data_; }
    const std::string& Data() const { return data_; }
    void WriteValue(PdfOutput& out) override;

private:
    std::string data_;
};

class TPdfArray : public TPdfObject {
public:
    explicit TPdfArray(TPdfObjectMgr* registry = nullptr) : registry_(registry) {}
    TPdfArray(TPdfObjectMgr* registry, std::initializer_list<std::int32_t> numbers);

    // Takes a direct item (or a placeholder) over and appends it; an
    // indirect one is let go and appended as a placeholder.
    TPdfObject* Append(std::unique_ptr<TPdfObject> item);
    // Appends a reference to an indirect (or placeholder) object.
    void Append(const TPdfObject& registered);

    int Count() const { return static_cast<int>(items_.size()); }
    // The item, a placeholder resolved through the registry (nothing without one).
    TPdfObject* ItemAt(int index) const;
    TPdfObject* FindNameEntry(std::string_view name) const;
    bool RemoveNameEntry(std::string_view name);

    TPdfObjectMgr* Registry() const { return registry_; }
    void WriteValue(PdfOutput& out) override;

private:
    TPdfObject* resolve(TPdfObject* item) const;

    std::vector<std::unique_ptr<TPdfObject>> items_;
    TPdfObjectMgr* registry_;
};

class TPdfDictionaryElement {
public:
    // Fails with EPdfInvalidValue when there is no value.
    TPdfDictionaryElement(std::string key, std::unique_ptr<TPdfObject> value, bool hidden);

    TPdfName& Key() { return key_; }
    const std::string& keyText() const { return key_.Value(); }
    TPdfObject* Value() const { return value_.get(); }
    bool IsHidden() const { return hidden_; }

private:
    TPdfName key_;
    std::unique_ptr<TPdfObject> value_;
    bool hidden_;
};

class TPdfNumber;
class TPdfDictionary : public TPdfObject {
public:
    explicit TPdfDictionary(TPdfObjectMgr* registry = nullptr) : registry_(registry) {}

    // Removes any element with the key, then appends the value as a new
    // element: a direct value is taken over, a registered one is referenced.
    TPdfObject* Put(std::string_view key, std::unique_ptr<TPdfObject> value);
    void Put(std::string_view key, const TPdfObject& registered);
    TPdfObject* PutHidden(std::string_view key, std::unique_ptr<TPdfObject> value);
    void PutHidden(std::string_view key, const TPdfObject& registered);

    template <class T>
    T* Put(std::string_view key, std::unique_ptr<T> value)
    {
        return static_cast<T*>(Put(key, std::unique_ptr<TPdfObject>(std::move(value))));
    }
    template <class T>
    T* PutHidden(std::string_view key, std::unique_ptr<T> value)
    {
        return static_cast<T*>(PutHidden(key, std::unique_ptr<TPdfObject>(std::move(value))));
    }

    void Delete(std::string_view key);

    // The value under the key, hidden elements included, a placeholder
    // resolved through the registry; nothing when absent or unresolvable.
    TPdfObject* Lookup(std::string_view key) const;
    // Lookup of a value of a known type; nothing when the value is of another type.
    TPdfNumber* LookupNumber(std::string_view key) const;
    TPdfReal* LookupReal(std::string_view key) const;
    TPdfName* LookupName(std::string_view key) const;
    TPdfDictionary* LookupDictionary(std::string_view key) const;
    TPdfArray* LookupArray(std::string_view key) const;

    int ElementCount() const { return static_cast<int>(elements_.size()); }
    TPdfDictionaryElement& ElementAt(int index) const { return *elements_[static_cast<std::size_t>(index)]; }

    // The name under "Type", or empty.
    std::string TypeOf() const;

    TPdfObjectMgr* Registry() const { return registry_; }
    void WriteValue(PdfOutput& out) override;

private:
    TPdfObject* store(std::string_view key, std::unique_ptr<TPdfObject> value, bool hidden);

    std::vector<std::unique_ptr<TPdfDictionaryElement>> elements_;
    TPdfObjectMgr* registry_;
};

class TPdfStream : public TPdfObject {
public:
    explicit TPdfStream(TPdfObjectMgr* registry = nullptr);

    TPdfDictionary& Attributes() { return attributes_; }
    const TPdfDictionary& Attributes() const { return attributes_; }
    // The raw bytes of the stream, its own. A stream that wrote shared bytes
    // takes a copy of them first.
    std::string& Data();
    // The bytes the stream writes, its own or shared.
    std::string_view bytes() const { return shares_ ? sharedBytes_ : std::string_view(data_); }
    // Writes bytes held elsewhere instead of its own, without copying them:
    // owner keeps them alive, and they must not change while it is held.
    void shareData(std::shared_ptr<const void> owner, std::string_view bytes);
    bool sharesData() const { return shares_; }

    void WriteValue(PdfOutput& out) override;

private:
    TPdfDictionary attributes_;
    std::string data_;
    bool shares_ = false;
    std::shared_ptr<const void> owner_;
    std::string_view sharedBytes_;
};

class TPdfXObject : public TPdfStream {
public:
    using TPdfStream::TPdfStream;
};

class TPdfImage : public TPdfXObject {
public:
    using TPdfXObject::TPdfXObject;
};

// Writes the bytes of a text.
void WriteRaw(std::string_view text, PdfOutput& out);
