# Run by CPack once it has staged the files and before it archives them: every staged file gets
# the last commit's time (SOURCE_DATE_EPOCH), so the zip's entries carry no build time.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    message(FATAL_ERROR "SOURCE_DATE_EPOCH is not set (./release.sh sets it)")
endif()
execute_process(COMMAND find ${CPACK_TEMPORARY_DIRECTORY} -exec touch -h -d @$ENV{SOURCE_DATE_EPOCH} {} +
    COMMAND_ERROR_IS_FATAL ANY)
