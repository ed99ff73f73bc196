#pragma once
// A job's body read into its items straight from the text the job holds
// (UTF-16), with no UTF-8 copy and no JSON tree between: that copy and that
// tree were nine tenths of the time from a pushed receipt to its bytes.
//
// It reads what the back-end writes: a list of objects whose members are
// texts, numbers, booleans and nulls, keys in any order, unknown keys left
// out. Anything else, and anything the tree read would refuse or read
// otherwise (a repeated key, a member of another type, a nested value, a raw
// control character or lone surrogate, an escaped surrogate, "-0", a number
// it could not read exactly),
// gives false, and print_data::itemsOf reads the body through the tree,
// whose items or error are then the answer; so the two ways never differ.
//
//   QList<PrintInfoItemFromMqtt> items;
//   if (!print_data::readItemsDirectly(job.body, items)) { /* the tree read */ }
#include "services/printer/model/kelo_printer_model.h"

#include <QList>
#include <QStringView>

namespace kelo::print_data {

// The items of `body`, appended to `items`; false (with `items` in any
// state) where the body is not read so.
bool readItemsDirectly(QStringView body, QList<PrintInfoItemFromMqtt>& items);

}  // namespace kelo::print_data
