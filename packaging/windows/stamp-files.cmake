# Dates every file of a folder SOURCE_DATE_EPOCH (seconds since 1970, UTC),
# so that the same files give the same installer, which keeps each file's
# date: run by the installer target on the copies it packs, with FOLDER
# naming them. Without SOURCE_DATE_EPOCH the files keep their dates.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  return()
endif()
if(NOT "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
  message(FATAL_ERROR "SOURCE_DATE_EPOCH is not a number of seconds: $ENV{SOURCE_DATE_EPOCH}")
endif()
file(GLOB_RECURSE files LIST_DIRECTORIES true "${FOLDER}/*")
find_program(TOUCH touch REQUIRED)
execute_process(COMMAND ${TOUCH} -h -d "@$ENV{SOURCE_DATE_EPOCH}" ${FOLDER} ${files} COMMAND_ERROR_IS_FATAL ANY)
