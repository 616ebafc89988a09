#pragma once
// Sets a variable for the length of a scope and puts its earlier value
// back when the scope ends, on every way out of it:
//   const klvr::scoped_value throwaway(hud_retain_children, u8{0});

namespace klvr {

template <typename T>
class scoped_value {
 public:
  scoped_value(T& variable, T value) : variable_(variable), saved_(variable) { variable_ = value; }
  ~scoped_value() { variable_ = saved_; }
  scoped_value(const scoped_value&) = delete;
  scoped_value& operator=(const scoped_value&) = delete;

 private:
  T& variable_;
  T saved_;
};

}  // namespace klvr
