// Runs inside the game's module, before it starts: the run waits for the page's start (the player's
// click), and the record file "userdata.qrud" is kept in the browser's IndexedDB. The game reads and
// writes it in its working directory as on the desktop; this copies it in from storage before the
// first frame and back out whenever the game has written it (Module.quarnetPage.storeRecord).
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
    var page = Module.quarnetPage;
    var recordPath = "/userdata.qrud";
    var storedPath = "/storage/userdata.qrud";
    var storageWorks = false;
    var syncing = false;
    var syncAgain = false;

    function saveToStorage() {
        if (syncing) {
            syncAgain = true;
            return;
        }
        syncing = true;
        FS.syncfs(false, function (error) {
            syncing = false;
            if (error) {
                page.storageRefused();
            }
            if (syncAgain) {
                syncAgain = false;
                saveToStorage();
            }
        });
    }

    page.storeRecord = function () {
        if (!storageWorks) {
            return;
        }
        FS.writeFile(storedPath, FS.readFile(recordPath));
        saveToStorage();
    };

    addRunDependency("quarnet-start");
    page.started.then(function () {
        removeRunDependency("quarnet-start");
    });

    FS.mkdir("/storage");
    FS.mount(IDBFS, {}, "/storage");
    addRunDependency("quarnet-record");
    FS.syncfs(true, function (error) {
        // A browser that refuses storage (private browsing) still plays: the record then lasts
        // for the visit.
        if (error) {
            page.storageRefused();
        } else {
            storageWorks = true;
            if (FS.analyzePath(storedPath).exists) {
                FS.writeFile(recordPath, FS.readFile(storedPath));
            }
        }
        removeRunDependency("quarnet-record");
    });
});
