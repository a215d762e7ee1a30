#pragma once

#include "options/field.h"
#include "core/error.h"

#include <optional>
#include <string>
#include <vector>

namespace fern {

/// Another program holds the game table's file longer than a table waits for it.
class TableInUse : public Error {
public:
    TableInUse() : Error("The game table is in use by another program") {}
};

/// The store already has a record with the key of a record to be added or posted.
class RecordExists : public Error {
public:
    explicit RecordExists(const std::string& key) : Error("The game table has a record for " + key + " already.") {}
};

/// The game table: records of eleven text fields (Field order), kept in ascending Mediumname
/// order (bytes compared; a record without a key comes first; ties in insertion order), with one
/// current record and an edit copy of it. Every failure throws Error with a text for the player.
class GameTable {
public:
    enum class State { Browse, Edit, Insert };

    virtual ~GameTable() = default;

    /// Opens an existing table file; never creates one. The first record becomes current.
    /// Fails with "Cannot open file %s" when the file is missing or unreadable, with TableInUse
    /// while another program holds it, or with the store's own text when it is damaged or not a
    /// game table.
    virtual void open(const std::string& path) = 0;
    /// Ends the use of the table; an open edit is dropped. Nothing more may be asked of it.
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    /// The number of records.
    virtual int recordCount() = 0;
    /// Whether there is a current record (false only on an empty table).
    virtual bool hasCurrent() const = 0;

    /// Moves; a move while editing with changes posts first, an unchanged edit is dropped.
    /// next on the last record and prior on the first stay where they are.
    virtual void first() = 0;
    virtual void next() = 0;
    virtual void prior() = 0;
    virtual void last() = 0;

    /// The current record's field (of the edit copy while editing); nothing for no value, and
    /// nothing for every field when there is no current record.
    virtual std::optional<std::string> field(Field field) const = 0;

    /// Starts editing the current record; does nothing while editing already. Fails on an empty
    /// table.
    virtual void edit() = 0;
    /// Sets a field of the record being edited, as the program changes it: cut to the field's
    /// width in characters; Romtype loses its trailing blanks; the empty text is no value. Starts
    /// editing when the record is at rest.
    virtual void setField(Field field, const std::string& value) = 0;
    /// Sets a field as the player types it into the record panel (cut like setField). What the
    /// player typed stays in the edit copy until a post writes it or cancel drops it, also when a
    /// post fails; the program's changes go when a post fails, so they are never written later.
    virtual void typeField(Field field, const std::string& value) = 0;
    /// The program's write into the current record: sets the field and writes it, with the other
    /// changes the program has left in the edit copy, in one transaction; what the player typed
    /// stays in the edit copy unwritten. Fails like post, and then the program's changes are gone.
    virtual void writeField(Field field, const std::string& value) = 0;
    /// Writes the record being edited or inserted and keeps it current (rest state). When another
    /// program deleted the record or changed its key, the edit copy is dropped, the following
    /// record (else the preceding one) becomes current, and the post fails with "The game record
    /// no longer exists; another program may have deleted it.". Fails with RecordExists, the edit
    /// kept, when the record's key is one another record has. At rest it does nothing.
    virtual void post() = 0;
    /// Drops the edit copy or the unposted insert.
    virtual void cancel() = 0;
    /// Removes the current record; the following record becomes current, else the preceding one.
    /// Fails like post, and removes nothing, when the record is not the one this table read.
    virtual void remove() = 0;
    /// Creates, writes and makes current a record whose first values.size() fields are `values`
    /// (cut like setField), the others without value. Refuses a record whose key another record
    /// has (checked in the same transaction): that record becomes current, and RecordExists says so.
    virtual void insert(const std::vector<std::string>& values) = 0;
    /// Starts an empty record that becomes a record only when posted (the navigator's insert).
    virtual void insertEmpty() = 0;
    /// Reads the current record again from the file.
    virtual void refresh() = 0;
    virtual State state() const = 0;

    /// The position in key order (0 for the first record) of the first record whose Mediumname
    /// is `key`, or nothing when no record has that key. Counts without walking the records one
    /// by one where the store can.
    virtual std::optional<int> positionOf(const std::string& key) = 0;
    /// Makes the first record in key order whose Mediumname is `key` current (posting a changed
    /// edit first, as a move does); returns false and moves nothing when there is none.
    virtual bool locate(const std::string& key) = 0;
};

/// The width of each field in characters, in Field order.
inline constexpr int FieldWidths[] = {5, 50, 50, 15, 4, 4, 5, 3, 20, 20, 3};

} // namespace fern
