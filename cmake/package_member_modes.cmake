# Run by cpack on the finished package: the modes in the .deb's member headers must not depend on the
# builder's umask.
execute_process(COMMAND /usr/bin/python3 -B "${CMAKE_CURRENT_LIST_DIR}/../packaging/deb_member_modes.py"
                        ${CPACK_PACKAGE_FILES}
                COMMAND_ERROR_IS_FATAL ANY)
