#pragma once
// The app-wide state scope as start-up fills it before the root view opens,
// over files in a temporary folder: the preference store, the local database
// and start-up's wiring of the app-wide state.
#include "provider/providers.h"
#include "services/db/kelo_db.h"
#include "startup.h"
#include "utils/preference_store.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace app_test {

struct WiredScope {
    // Call with ASSERT_NO_FATAL_FAILURE.
    void wire(kelo::ProviderScope& scope) {
        ASSERT_TRUE(dir.isValid());
        auto opened = kelo::PreferenceStore::open(dir.filePath(QStringLiteral("prefs.json")));
        ASSERT_TRUE(opened.ok());
        prefs = std::shared_ptr<kelo::PreferenceStore>(std::move(opened.value()));
        database = std::make_shared<kelo::KeloDatabase>(dir.filePath(QStringLiteral("db.sqlite")));
        scope.overrideWith(kelo::sharedPreferencesProvider, prefs);
        scope.overrideWith(kelo::keloDatabaseProvider, database);
        kelo::wireAppState(&scope, prefs.get());
    }

    QTemporaryDir dir;
    std::shared_ptr<kelo::PreferenceStore> prefs;
    std::shared_ptr<kelo::KeloDatabase> database;
};

}  // namespace app_test
