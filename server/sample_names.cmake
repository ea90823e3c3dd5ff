# Gives the assembled sample settings the game's name (the build's MAKEOVER_APP_NAME): every
# game's "name" and the relay's "sender_name", which the invitations carry.
#   cmake -DSETTINGS=FILE -DAPP_NAME=NAME -P sample_names.cmake
file(READ "${SETTINGS}" settings)
# The name as a JSON string: quotes and backslashes escaped.
string(REPLACE "\\" "\\\\" quoted "${APP_NAME}")
string(REPLACE "\"" "\\\"" quoted "${quoted}")
set(quoted "\"${quoted}\"")
string(JSON count LENGTH "${settings}" games)
if(count GREATER 0)
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON key MEMBER "${settings}" games ${i})
    string(JSON settings SET "${settings}" games ${key} name "${quoted}")
  endforeach()
endif()
string(JSON settings SET "${settings}" relay sender_name "${quoted}")
file(WRITE "${SETTINGS}" "${settings}\n")
