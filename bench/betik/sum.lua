local function total(n)
  local s = 0
  for i = 1, n do
    s = s + i
  end
  return s
end

local n = tonumber(arg[1])
local t = os.clock()
local r = total(n)
print(string.format("%d %d", r, math.floor((os.clock() - t) * 1e9)))
