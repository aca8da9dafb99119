#pragma once
// Change Identification: gives a characteristic a new name and dept/process,
// its subgroup table and its description row together.
#include <QString>

class QWidget;

namespace partfile {

// The new key's limits.
inline constexpr int kMaxCharacteristic = 25;
inline constexpr int kMaxDeptProcess = 20;
inline constexpr int kMaxKey = 51;

// Splits a key at " ----" found after its first character: the
// characteristic before it, the dept/process from six characters after its
// start. False when there is none.
bool SplitKey(const QString& key, QString* characteristic, QString* deptProcess);

// Shows "Edit the Char / Dept ..." for `oldKey` of the Part file `partPath`
// (without extension) until the entries pass or the user cancels, then
// renames. Every failure leaves the characteristic under its old key. The
// new key, or an empty text when nothing was renamed.
QString RenameCharacteristic(const QString& partPath, const QString& oldKey, QWidget* parent);

} // namespace partfile
