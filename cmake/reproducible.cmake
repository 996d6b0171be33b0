# Builds that depend only on the sources: the same commit gives the same binary and package in any
# build directory and at any time. The time stamp of the build is the last commit's time (unless the
# environment names one): the compiler takes __DATE__ and __TIME__ from SOURCE_DATE_EPOCH, and the
# package's dates and file times come from it too.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(QUARNET_SOURCE_DATE_EPOCH "$ENV{SOURCE_DATE_EPOCH}")
else()
  execute_process(COMMAND git -C "${CMAKE_CURRENT_SOURCE_DIR}" log -1 --format=%ct
                  OUTPUT_VARIABLE QUARNET_SOURCE_DATE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE
                  ERROR_QUIET RESULT_VARIABLE git_failed)
  if(git_failed)
    set(QUARNET_SOURCE_DATE_EPOCH "")
  endif()
  # A new commit moves the time stamp, so it configures the build again.
  execute_process(COMMAND git -C "${CMAKE_CURRENT_SOURCE_DIR}" rev-parse --path-format=absolute
                          --git-path logs/HEAD
                  OUTPUT_VARIABLE head_log OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(head_log AND EXISTS "${head_log}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${head_log}")
  endif()
endif()

if(QUARNET_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
  # string(TIMESTAMP) in this configuration reads it from the environment.
  set(ENV{SOURCE_DATE_EPOCH} "${QUARNET_SOURCE_DATE_EPOCH}")
  set(CMAKE_CXX_COMPILER_LAUNCHER "${CMAKE_COMMAND}" -E env "SOURCE_DATE_EPOCH=${QUARNET_SOURCE_DATE_EPOCH}"
      ${CMAKE_CXX_COMPILER_LAUNCHER})
  # The banner's object is built again when the time stamp moves; the file also tells the package
  # test which time the banner must show.
  file(CONFIGURE OUTPUT "${CMAKE_CURRENT_BINARY_DIR}/source_date_epoch" CONTENT "${QUARNET_SOURCE_DATE_EPOCH}\n")
  set_source_files_properties(app/process_globals.cpp PROPERTIES
                              OBJECT_DEPENDS "${CMAKE_CURRENT_BINARY_DIR}/source_date_epoch")
elseif(QUARNET_SOURCE_DATE_EPOCH)
  message(FATAL_ERROR "SOURCE_DATE_EPOCH is '${QUARNET_SOURCE_DATE_EPOCH}', not a number of seconds")
else()
  message(STATUS "No commit time and no SOURCE_DATE_EPOCH: the build is stamped with its own time")
  file(REMOVE "${CMAKE_CURRENT_BINARY_DIR}/source_date_epoch")
endif()

# No build or source directory in the binary's debug information and file names; the build directory
# is named after the source one, so it is mapped last and wins.
add_compile_options("-ffile-prefix-map=${CMAKE_CURRENT_SOURCE_DIR}=."
                    "-ffile-prefix-map=${CMAKE_CURRENT_BINARY_DIR}=build")
