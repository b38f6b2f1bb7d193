/*
 * Serialises the PDF object tree and keeps its ownership rules. Containers write their children
 * through WriteTo, which emits either the value in place or a reference, while WriteIndirect emits
 * the numbered body of a registered object. Everything stored in a container passes through
 * forContainer or placeholder, so registered objects are held only as numbers and are found again
 * through the registry on lookup. Streams combine a dictionary with bytes that are their own or
 * shared, and bring the dictionary up to date just before writing it.
 */
#include "pdf/PdfTypes.h"

#include "common/Errors.h"
#include "pdf/PdfFormat.h"

#include <algorithm>

void WriteRaw(std::string_view text, PdfOutput& out)
{
    out.write(text);
}

// --- TPdfObject ---

void TPdfObject::WriteTo(PdfOutput& out)
{
    // Anything numbered is written as a reference such as "12 0 R". This also ends the recursion
    // when registered objects refer to each other.
    if (kind_ == PdfObjectKind::okDirect) {
        WriteValue(out);
        return;
    }
    out.write(formatInteger(number_) + ' ' + formatInteger(generation_) + " R");
}

void TPdfObject::WriteIndirect(PdfOutput& out)
{
    // A direct object has no valid number, and a placeholder has no value to write, so either
    // would produce a broken body.
    if (kind_ != PdfObjectKind::okIndirect)
        throw EPdfInvalidOperation("internal error wrong object type");
    out.write(formatInteger(number_) + ' ' + formatInteger(generation_) + " obj\r\n");
    WriteValue(out);
    out.write("\r\nendobj\r\n");
}

void TPdfObject::AssignNumber(std::int32_t number)
{
    number_ = number;
    // Zero and negative numbers turn the object back into a direct one; only positive numbers can
    // be referenced.
    kind_ = number > 0 ? PdfObjectKind::okIndirect : PdfObjectKind::okDirect;
}

// Writes nothing by default. Placeholders inherit this, as they are written through WriteTo as
// references.
void TPdfObject::WriteValue(PdfOutput&) {}

// --- TPdfVirtualObject ---

TPdfVirtualObject::TPdfVirtualObject()
{
    // A placeholder without a number would refer to nothing, so default construction always fails.
    throw Exception("virtualObject must be create by CreateVirtual method.");
}

TPdfVirtualObject::TPdfVirtualObject(FromNumber, std::int32_t number)
{
    setNumber(number);
    // AssignNumber cannot be used here: it would mark the placeholder as okIndirect, and
    // containers would no longer resolve it.
    setKind(PdfObjectKind::okVirtual);
}

std::unique_ptr<TPdfVirtualObject> TPdfVirtualObject::CreateVirtual(std::int32_t number)
{
    // Plain new is needed because make_unique cannot reach the private constructor.
    return std::unique_ptr<TPdfVirtualObject>(new TPdfVirtualObject(FromNumber{}, number));
}

// --- Plain values ---

void TPdfNull::WriteValue(PdfOutput& out) { out.write("null"); }
void TPdfBoolean::WriteValue(PdfOutput& out) { out.write(value_ ? "true" : "false"); }
void TPdfNumber::WriteValue(PdfOutput& out) { out.write(formatInteger(value_)); }
void TPdfReal::WriteValue(PdfOutput& out) { out.write(formatReal(value_)); }
void TPdfText::WriteValue(PdfOutput& out) { out.write(formatText(value_)); }
void TPdfName::WriteValue(PdfOutput& out) { out.write(formatName(value_)); }
void TPdfBinary::WriteValue(PdfOutput& out) { out.write(data_); }

namespace {

// What a container stores for an object it is given by reference.
std::unique_ptr<TPdfObject> placeholder(const TPdfObject& registered)
{
    // A direct object still has number -1 by default and would yield a reference to nothing.
    // Placeholders are accepted, and their number is copied.
    if (registered.ObjectKind() == PdfObjectKind::okDirect)
        throw EPdfInvalidValue("internal error. wrong object.");
    return TPdfVirtualObject::CreateVirtual(registered.ObjectNumber());
}

// A direct object or a placeholder handed over is kept as it is; an
// indirect object belongs to the registry, so it is let go and stands
// there as a placeholder.
std::unique_ptr<TPdfObject> forContainer(std::unique_ptr<TPdfObject> object)
{
    // Released rather than destroyed, because the registry still owns the object and would be left
    // with a dangling pointer.
    if (object && object->ObjectKind() == PdfObjectKind::okIndirect)
        return placeholder(*object.release());
    return object;
}

}

// --- TPdfArray ---

TPdfArray::TPdfArray(TPdfObjectMgr* registry, std::initializer_list<std::int32_t> numbers) : registry_(registry)
{
    items_.reserve(numbers.size());
    for (const std::int32_t n : numbers)
        items_.push_back(std::make_unique<TPdfNumber>(n));
}

TPdfObject* TPdfArray::Append(std::unique_ptr<TPdfObject> item)
{
    if (!item)
        throw EPdfInvalidValue("internal error. wrong object.");
    // Compares addresses, not values, so two separate numbers 5 are both kept. If the array
    // already holds this very object, release() stops the unique_ptr from freeing it a second
    // time.
    const auto same = [&](const std::unique_ptr<TPdfObject>& held) { return held.get() == item.get(); };
    if (std::any_of(items_.begin(), items_.end(), same))
        return item.release();
    items_.push_back(forContainer(std::move(item)));
    // For an indirect item this is the new placeholder, not the object passed in.
    return items_.back().get();
}

void TPdfArray::Append(const TPdfObject& registered)
{
    items_.push_back(placeholder(registered));
}

TPdfObject* TPdfArray::resolve(TPdfObject* item) const
{
    if (item->ObjectKind() != PdfObjectKind::okVirtual)
        return item;
    // Without a registry the number cannot be followed, so the result is null and callers must
    // check for it.
    return registry_ ? registry_->ObjectAt(item->ObjectNumber()) : nullptr;
}

TPdfObject* TPdfArray::ItemAt(int index) const
{
    // at() throws std::out_of_range for a bad index; a negative one becomes a huge unsigned value
    // and is caught as well.
    return resolve(items_.at(static_cast<std::size_t>(index)).get());
}

TPdfObject* TPdfArray::FindNameEntry(std::string_view name) const
{
    for (const auto& item : items_) {
        // dynamic_cast passes null through, so unresolved references are skipped just like items
        // of other types.
        const auto* value = dynamic_cast<TPdfName*>(resolve(item.get()));
        if (value && value->Value() == name)
            return const_cast<TPdfName*>(value);
    }
    return nullptr;
}

bool TPdfArray::RemoveNameEntry(std::string_view name)
{
    for (auto it = items_.begin(); it != items_.end(); ++it) {
        const auto* value = dynamic_cast<TPdfName*>(resolve(it->get()));
        if (!value || value->Value() != name)
            continue;
        // Placeholders are freed with the item; a resolved indirect name
        // stays with the registry.
        items_.erase(it);
        // Only the first match goes. Returning at once also matters because erase has invalidated
        // the iterator.
        return true;
    }
    return false;
}

void TPdfArray::WriteValue(PdfOutput& out)
{
    out.write("[");
    for (const auto& item : items_) {
        item->WriteTo(out);
        // The blank follows the last item too: 0, 0 and 612 give "[0 0 612 ]".
        out.write(" ");
    }
    out.write("]");
}

// --- TPdfDictionaryElement ---

TPdfDictionaryElement::TPdfDictionaryElement(std::string key, std::unique_ptr<TPdfObject> value, bool hidden)
    : key_(std::move(key)), value_(std::move(value)), hidden_(hidden)
{
    // Tests the member, since the parameter has already been moved from and is empty.
    if (!value_)
        throw EPdfInvalidValue("internal error. wrong object.");
}

// --- TPdfDictionary ---

TPdfObject* TPdfDictionary::store(std::string_view key, std::unique_ptr<TPdfObject> value, bool hidden)
{
    if (!value)
        throw EPdfInvalidValue("internal error. wrong object.");
    value = forContainer(std::move(value));
    // Deleting first keeps keys unique and moves a replaced key to the end: A, B becomes B, A
    // after a new A. The old value is freed if it was held directly, so pointers to it from an
    // earlier Lookup dangle. The new element also takes the new hidden flag, whatever the old one
    // had.
    Delete(key);
    elements_.push_back(std::make_unique<TPdfDictionaryElement>(std::string(key), std::move(value), hidden));
    return elements_.back()->Value();
}

TPdfObject* TPdfDictionary::Put(std::string_view key, std::unique_ptr<TPdfObject> value)
{
    return store(key, std::move(value), false);
}

void TPdfDictionary::Put(std::string_view key, const TPdfObject& registered)
{
    store(key, placeholder(registered), false);
}

TPdfObject* TPdfDictionary::PutHidden(std::string_view key, std::unique_ptr<TPdfObject> value)
{
    return store(key, std::move(value), true);
}

void TPdfDictionary::PutHidden(std::string_view key, const TPdfObject& registered)
{
    store(key, placeholder(registered), true);
}

void TPdfDictionary::Delete(std::string_view key)
{
    // One match is enough because store never leaves two elements with the same key. An absent key
    // is ignored.
    const auto it = std::find_if(elements_.begin(), elements_.end(),
                                 [&](const auto& element) { return element->keyText() == key; });
    if (it != elements_.end())
        elements_.erase(it);
}

TPdfObject* TPdfDictionary::Lookup(std::string_view key) const
{
    for (const auto& element : elements_) {
        if (element->keyText() != key)
            continue;
        TPdfObject* value = element->Value();
        if (value->ObjectKind() != PdfObjectKind::okVirtual)
            return value;
        return registry_ ? registry_->ObjectAt(value->ObjectNumber()) : nullptr;
    }
    return nullptr;
}

// The typed lookups do not convert: a TPdfReal under the key gives null here, as does a missing
// key.
TPdfNumber* TPdfDictionary::LookupNumber(std::string_view key) const { return dynamic_cast<TPdfNumber*>(Lookup(key)); }
TPdfReal* TPdfDictionary::LookupReal(std::string_view key) const { return dynamic_cast<TPdfReal*>(Lookup(key)); }
TPdfName* TPdfDictionary::LookupName(std::string_view key) const { return dynamic_cast<TPdfName*>(Lookup(key)); }
TPdfDictionary* TPdfDictionary::LookupDictionary(std::string_view key) const { return dynamic_cast<TPdfDictionary*>(Lookup(key)); }
TPdfArray* TPdfDictionary::LookupArray(std::string_view key) const { return dynamic_cast<TPdfArray*>(Lookup(key)); }

std::string TPdfDictionary::TypeOf() const
{
    const TPdfName* type = LookupName("Type");
    return type ? type->Value() : std::string();
}

void TPdfDictionary::WriteValue(PdfOutput& out)
{
    out.write("<<\r\n");
    for (const auto& element : elements_) {
        // Hidden elements stay available to Lookup but never reach the file.
        if (element->IsHidden())
            continue;
        element->Key().WriteTo(out);
        out.write(" ");
        element->Value()->WriteTo(out);
        out.write("\r\n");
    }
    out.write(">>");
}

// --- TPdfStream ---

TPdfStream::TPdfStream(TPdfObjectMgr* registry) : attributes_(registry)
{
    // Both entries are created up front because WriteValue only updates a "Length" that exists,
    // and later callers can append to the "Filter" array.
    attributes_.Put("Length", std::make_unique<TPdfNumber>(0));
    attributes_.Put("Filter", std::make_unique<TPdfArray>(registry));
}

std::string& TPdfStream::Data()
{
    if (shares_) {
        // The copy must come before owner_ is released, since the view may point into memory that
        // only the owner keeps alive.
        data_.assign(sharedBytes_);
        shares_ = false;
        owner_.reset();
        sharedBytes_ = {};
    }
    return data_;
}

void TPdfStream::shareData(std::shared_ptr<const void> owner, std::string_view bytes)
{
    // Swapping with a temporary gives the memory back, which clear() need not do. The new bytes
    // must therefore not point into data_.
    std::string().swap(data_);
    shares_ = true;
    owner_ = std::move(owner);
    sharedBytes_ = bytes;
}

void TPdfStream::WriteValue(PdfOutput& out)
{
    // The data goes out as it is, so a deflate filter would be a lie.
    if (TPdfArray* filter = attributes_.LookupArray("Filter"); filter && filter->FindNameEntry("FlateDecode"))
        filter->RemoveNameEntry("FlateDecode");
    // Set before the dictionary is written, so five data bytes give "/Length 5". The line break
    // before "endstream" is not counted.
    if (TPdfNumber* length = attributes_.LookupNumber("Length"))
        length->setValue(static_cast<std::int32_t>(bytes().size()));
    attributes_.WriteTo(out);
    out.write("\r\nstream\r\n");
    out.write(bytes());
    out.write("\nendstream");
}
